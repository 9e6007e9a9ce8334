#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screen/key_decoder.h"

namespace {

using look::Input;
using look::Key;
using look::KeyDecoder;
using look::Mouse;

// An input as a short word, so that a case reads as a line.
std::string Word(const Input& in) {
  switch (in.type) {
    case Input::Type::Paste: return "paste:" + in.text;
    case Input::Type::Mouse: {
      const char* m[] = {"press", "release", "drag", "wheelup", "wheeldown", "double"};
      return std::string(m[static_cast<int>(in.mouse)]) + (in.shift ? "+shift" : "") + "@" +
             std::to_string(in.row) + "," + std::to_string(in.col);
    }
    case Input::Type::Key: break;
  }
  const char* k[] = {"char",  "tab",    "btab",   "enter", "esc",      "bs",       "del",
                     "up",    "down",   "left",   "right", "home",     "end",      "pgup",
                     "pgdn",  "open",   "help",   "f2",     "f3",       "redraw",   "suspend",
                     "redo",  "find",   "goto",   "selectall", "save", "replace", "bracket", "interrupt"};
  if (in.key == Key::Char) return "'" + in.text + "'";
  return std::string(k[static_cast<int>(in.key)]) + (in.shift ? "+shift" : "") + (in.ctrl ? "+ctrl" : "");
}

std::vector<std::string> Words(const std::vector<Input>& inputs) {
  std::vector<std::string> words;
  for (const Input& in : inputs) words.push_back(Word(in));
  return words;
}

// Everything that comes of the bytes, the wait at their end included.
std::vector<std::string> Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder d(utf8);
  std::vector<Input> out = d.Feed(bytes);
  std::vector<Input> late = d.Timeout();
  out.insert(out.end(), late.begin(), late.end());
  return Words(out);
}

using W = std::vector<std::string>;

TEST(KeyDecoder, KeysOfXtermAndItsKin) {
  struct Case { const char* what; std::string bytes; W words; };
  const Case cases[] = {
      {"typing", "ab ", {"'a'", "'b'", "' '"}},
      {"UTF-8 characters whole", "\xc3\xa9\xe6\x97\xa5", {"'\xc3\xa9'", "'\xe6\x97\xa5'"}},
      {"control keys", "\t\r\x7f\x08\x0c\x1a\n", {"tab", "enter", "bs", "bs", "redraw", "suspend", "enter"}},
      {"the editor's control keys", "\x19\x06\x07\x13\x12\x1d", {"redo", "find", "goto", "save", "replace", "bracket"}},
      {"CR LF is one line end", "a\r\nb", {"'a'", "enter", "'b'"}},
      {"Ctrl-A selects all of a field", "\x01", {"selectall"}},
      {"Ctrl-C is a key, which only a followed batch takes", "\x03", {"interrupt"}},
      {"other control keys mean nothing", "\x02\x1c", {}},
      {"cursor keys, CSI and SS3", "\x1b[A\x1b[B\x1bOC\x1bOD", {"up", "down", "right", "left"}},
      {"home and end in their forms", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH",
       {"home", "end", "home", "end", "home", "end", "home"}},
      {"pages, delete, back tab", "\x1b[5~\x1b[6~\x1b[3~\x1b[Z", {"pgup", "pgdn", "del", "btab"}},
      {"Shift with arrows, Home, pages", "\x1b[1;2A\x1b[1;2H\x1b[5;2~\x1b[a", {"up+shift", "home+shift", "pgup+shift", "up+shift"}},
      {"F1 to F4 in their forms", "\x1bOP\x1b[11~\x1b[[A\x1bOQ\x1b[12~\x1b[[B\x1bOR\x1b[13~\x1b[[C\x1bOS\x1b[14~\x1b[[D",
       {"help", "help", "help", "f2", "f2", "f2", "f3", "f3", "f3", "open", "open", "open"}},
      {"Alt+Down opens a list, as modifier or Esc prefix", "\x1b[1;3B\x1b\x1b[B\x1b\x1bOB", {"open", "open", "open"}},
      {"Alt with anything else is dropped whole", "\x1b\x1b[A\x1bx\x1b\xc3\xa9z", {"'z'"}},
      {"Ctrl with arrows, Home and End", "\x1b[1;5C\x1b[1;5H\x1b[1;6D\x1bO5F",
       {"right+ctrl", "home+ctrl", "left+shift+ctrl", "end+ctrl"}},
      {"Ctrl with other keys, or Meta, means nothing", "\x1b[5;5~\x1b[3;5~\x1b[1;9Z\x1b[1;9A", {}},
      {"a lone Esc is the Escape key", "\x1b", {"esc"}},
      {"Escs that come together are Esc presses", "\x1b\x1b", {"esc", "esc"}},
      {"three of them", "\x1b\x1b\x1b", {"esc", "esc", "esc"}},
      {"Escs before a key's sequence: Esc presses, then the key with Alt", "\x1b\x1b\x1b[B", {"esc", "open"}},
      {"unknown sequences are dropped whole", "\x1b[99~\x1b[?25h\x1b[>0c\x1b[I\x1bO5Xq", {"'q'"}},
      {"a sequence broken off keeps no byte", "\x1b[12\x02x", {"'x'"}},
      {"bytes that are no UTF-8 are dropped", "a\xff\xc3(b", {"'a'", "'('", "'b'"}},
      {"C1 controls are no typing", "\xc2\x9b" "A", {"'A'"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.words) << c.what;
}

// The keys that move a caret or a page, alone and with modifiers, as each
// terminal sends them: measured with od -c in the terminal itself (xterm,
// urxvt, mlterm and kitty under Xvfb, screen and tmux in them), with the
// cursor keys in the application mode the panel asks for, and matched with
// its terminfo entry (TerminfoKeysDecodeAsTheirNamesSay). Ctrl means
// something only with the caret keys, Alt only with Down (it opens a list):
// otherwise the key is dropped whole.
struct Row {
  const char* keys;
  std::string bytes;
  W words;
};

void ExpectKeys(const std::vector<Row>& rows) {
  for (const Row& r : rows) EXPECT_EQ(Decode(r.bytes), r.words) << r.keys;
}

// Left, Right, Up, Down, Home, End, PgUp, PgDn with a modifier, in xterm's
// "ESC [ 1 ; m X" and "ESC [ n ; m ~" forms, which tmux, mlterm and kitty
// send too, and GNU screen passes on from xterm.
const std::vector<Row> kXtermModified = {
    {"Shift", "\x1b[1;2D\x1b[1;2C\x1b[1;2A\x1b[1;2B\x1b[1;2H\x1b[1;2F\x1b[5;2~\x1b[6;2~",
     {"left+shift", "right+shift", "up+shift", "down+shift", "home+shift", "end+shift", "pgup+shift", "pgdn+shift"}},
    {"Ctrl", "\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
     {"left+ctrl", "right+ctrl", "up+ctrl", "down+ctrl", "home+ctrl", "end+ctrl"}},
    {"Ctrl+Shift", "\x1b[1;6D\x1b[1;6C\x1b[1;6A\x1b[1;6B\x1b[1;6H\x1b[1;6F\x1b[5;6~\x1b[6;6~",
     {"left+shift+ctrl", "right+shift+ctrl", "up+shift+ctrl", "down+shift+ctrl", "home+shift+ctrl", "end+shift+ctrl"}},
    {"Alt", "\x1b[1;3D\x1b[1;3C\x1b[1;3A\x1b[1;3B\x1b[1;3H\x1b[1;3F\x1b[5;3~\x1b[6;3~", {"open"}},
    {"Alt+Shift", "\x1b[1;4D\x1b[1;4C\x1b[1;4A\x1b[1;4B\x1b[1;4H\x1b[1;4F\x1b[5;4~\x1b[6;4~", {"open"}},
    {"Ctrl+Alt", "\x1b[1;7D\x1b[1;7C\x1b[1;7A\x1b[1;7B\x1b[1;7H\x1b[1;7F\x1b[5;7~\x1b[6;7~", {"open"}},
};
const W kPlain = {"left", "right", "up", "down", "home", "end", "pgup", "pgdn"};

std::vector<Row> With(std::vector<Row> rows, const std::vector<Row>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// xterm 379 (modifyCursorKeys 2, its default); mlterm 3.9 sends the same.
TEST(TerminalKeys, XtermAndMlterm) {
  ExpectKeys(With({{"no modifier", "\x1bOD\x1bOC\x1bOA\x1bOB\x1bOH\x1bOF\x1b[5~\x1b[6~", kPlain}}, kXtermModified));
}

// rxvt-unicode 9.30: Shift and Ctrl in letters of their own, Alt as an Esc
// before the key; Ctrl+Shift with an arrow sends Shift's bytes.
TEST(TerminalKeys, RxvtUnicode) {
  ExpectKeys({
      {"no modifier", "\x1b[D\x1b[C\x1b[A\x1b[B\x1b[7~\x1b[8~\x1b[5~\x1b[6~", kPlain},
      {"Shift", "\x1b[d\x1b[c\x1b[a\x1b[b\x1b[7$\x1b[8$\x1b[5$\x1b[6$",
       {"left+shift", "right+shift", "up+shift", "down+shift", "home+shift", "end+shift", "pgup+shift", "pgdn+shift"}},
      {"Ctrl", "\x1bOd\x1bOc\x1bOa\x1bOb\x1b[7^\x1b[8^\x1b[5^\x1b[6^",
       {"left+ctrl", "right+ctrl", "up+ctrl", "down+ctrl", "home+ctrl", "end+ctrl"}},
      {"Ctrl+Shift", "\x1b[7@\x1b[8@\x1b[5@\x1b[6@", {"home+shift+ctrl", "end+shift+ctrl"}},
      {"Alt", "\x1b\x1b[D\x1b\x1b[C\x1b\x1b[A\x1b\x1b[B\x1b\x1b[7~\x1b\x1b[8~\x1b\x1b[5~\x1b\x1b[6~", {"open"}},
      {"Alt+Shift", "\x1b\x1b[d\x1b\x1b[c\x1b\x1b[a\x1b\x1b[b\x1b\x1b[7$\x1b\x1b[8$\x1b\x1b[5$\x1b\x1b[6$", {"open"}},
      {"Ctrl+Alt", "\x1b\x1bOd\x1b\x1bOc\x1b\x1bOa\x1b\x1bOb\x1b\x1b[7^\x1b\x1b[8^\x1b\x1b[5^\x1b\x1b[6^", {"open"}},
      {"a Shift form followed at once by typing", "\x1b[7$a\x1b[8$", {"home+shift", "'a'", "end+shift"}},
  });
}

// The Linux console's own keymap (dumpkeys, console_codes(4)): no modifier
// changes these keys' bytes, Alt+Left and Alt+Right switch consoles and
// Shift+PgUp/PgDn are taken, so only the plain keys ever arrive.
TEST(TerminalKeys, LinuxConsole) {
  ExpectKeys({
      {"no modifier", "\x1b[D\x1b[C\x1b[A\x1b[B\x1b[1~\x1b[4~\x1b[5~\x1b[6~", kPlain},
      {"F1 to F4", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D", {"help", "f2", "f3", "open"}},
  });
}

// GNU screen 4.9 sends its own bytes for the plain keys and passes on the
// outer terminal's modified ones, Alt's Esc included.
TEST(TerminalKeys, GnuScreenInXtermAndInRxvt) {
  const Row plain = {"no modifier", "\x1bOD\x1bOC\x1bOA\x1bOB\x1b[1~\x1b[4~\x1b[5~\x1b[6~", kPlain};
  ExpectKeys(With({plain}, kXtermModified));
  ExpectKeys({
      plain,
      {"Shift, from urxvt", "\x1b[d\x1b[c\x1b[a\x1b[b\x1b[7$\x1b[8$",
       {"left+shift", "right+shift", "up+shift", "down+shift", "home+shift", "end+shift"}},
      {"Ctrl, from urxvt", "\x1bOd\x1bOc\x1bOa\x1bOb\x1b[7^\x1b[8^", {"left+ctrl", "right+ctrl", "up+ctrl", "down+ctrl", "home+ctrl", "end+ctrl"}},
      {"Alt, from urxvt", "\x1b\x1bOD\x1b\x1bOC\x1b\x1bOA\x1b\x1bOB\x1b\x1b[1~\x1b\x1b[4~\x1b\x1b[5~\x1b\x1b[6~", {"open"}},
  });
}

// tmux 3.3a sends xterm's forms whatever terminal it runs in; from urxvt it
// keeps Alt as an Esc before the key, and Ctrl+Shift+arrow as Shift.
TEST(TerminalKeys, Tmux) {
  const Row plain = {"no modifier", "\x1bOD\x1bOC\x1bOA\x1bOB\x1b[1~\x1b[4~\x1b[5~\x1b[6~", kPlain};
  ExpectKeys(With({plain}, kXtermModified));
  ExpectKeys({
      plain,
      {"Alt, from urxvt", "\x1b\x1bOD\x1b\x1bOC\x1b\x1bOA\x1b\x1bOB\x1b\x1b[1~\x1b\x1b[4~\x1b\x1b[5~\x1b\x1b[6~", {"open"}},
      {"Alt+Shift, from urxvt", "\x1b\x1b[1;2D\x1b\x1b[1;2C\x1b\x1b[1;2A\x1b\x1b[1;2B\x1b\x1b[1;2H\x1b\x1b[1;2F", {"open"}},
      {"Ctrl+Alt, from urxvt", "\x1b\x1b[1;5D\x1b\x1b[1;5C\x1b\x1b[1;5A\x1b\x1b[1;5B\x1b\x1b[1;5H\x1b\x1b[1;5F", {"open"}},
  });
}

// kitty 0.26.5 in its default mode, and with its keyboard protocol's
// disambiguation on (CSI > 1 u), which a program before the panel may have
// left: then the plain keys come in their CSI forms.
TEST(TerminalKeys, KittyInBothKeyboardModes) {
  ExpectKeys(With({{"no modifier", "\x1bOD\x1bOC\x1bOA\x1bOB\x1bOH\x1bOF\x1b[5~\x1b[6~", kPlain}}, kXtermModified));
  ExpectKeys({{"no modifier, disambiguated", "\x1b[D\x1b[C\x1b[A\x1b[B\x1b[H\x1b[F\x1b[5~\x1b[6~", kPlain}});
}

bool HasTerminfo(const std::string& term) {
  return std::system(("infocmp '" + term + "' >/dev/null 2>&1").c_str()) == 0;
}

// The bytes the terminal's terminfo entry gives a capability, empty where it gives none.
std::string Terminfo(const std::string& term, const std::string& cap) {
  std::string bytes;
  if (FILE* out = popen(("tput -T '" + term + "' " + cap + " 2>/dev/null").c_str(), "r")) {
    char buf[64];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) bytes.append(buf, n);
    pclose(out);
  }
  return bytes;
}

// Every key these terminals' descriptions name decodes to what its name
// says, without the description: so it does also where TERM names another
// terminal than the one the keys come from (screen and tmux pass some on).
TEST(TerminalKeys, TerminfoKeysDecodeAsTheirNamesSay) {
  // The extended names: no suffix Shift, 3 Alt, 4 Alt+Shift, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt.
  const std::vector<std::string> extended = {"kLFT", "kRIT", "kUP", "kDN", "kHOM", "kEND", "kPRV", "kNXT"};
  struct Names {
    std::vector<std::string> caps;
    W words;  // one for each cap; empty where the key is dropped
  };
  auto suffixed = [&](const std::string& suffix, W words) {
    Names n{{}, std::move(words)};
    for (const std::string& cap : extended) n.caps.push_back(cap + suffix);
    return n;
  };
  const Names names[] = {
      {{"kcub1", "kcuf1", "kcuu1", "kcud1", "khome", "kend", "kpp", "knp"}, kPlain},
      {{"kri", "kind"}, {"up+shift", "down+shift"}},
      suffixed("", {"left+shift", "right+shift", "up+shift", "down+shift", "home+shift", "end+shift", "pgup+shift",
                    "pgdn+shift"}),
      suffixed("3", {"", "", "", "open", "", "", "", ""}),
      suffixed("4", {"", "", "", "open", "", "", "", ""}),
      suffixed("5", {"left+ctrl", "right+ctrl", "up+ctrl", "down+ctrl", "home+ctrl", "end+ctrl", "", ""}),
      suffixed("6", {"left+shift+ctrl", "right+shift+ctrl", "up+shift+ctrl", "down+shift+ctrl", "home+shift+ctrl",
                     "end+shift+ctrl", "", ""}),
      suffixed("7", {"", "", "", "open", "", "", "", ""}),
  };
  for (const char* term : {"xterm", "rxvt-unicode", "linux", "screen", "tmux", "xterm-kitty", "mlterm"}) {
    if (!HasTerminfo(term)) {
      ADD_FAILURE() << "no terminfo entry for " << term << ": scripts/setup-tests installs ncurses-term and kitty-terminfo";
      continue;
    }
    int named = 0;
    for (const Names& n : names) {
      for (size_t k = 0; k < n.caps.size(); ++k) {
        std::string bytes = Terminfo(term, n.caps[k]);
        if (bytes.empty()) continue;
        ++named;
        EXPECT_EQ(Decode(bytes), n.words[k].empty() ? W{} : W{n.words[k]}) << term << " " << n.caps[k];
      }
    }
    EXPECT_GE(named, 8) << term << " names at least its plain keys";
  }
}

TEST(KeyDecoder, MouseReportsInBothEncodings) {
  struct Case { const char* what; std::string bytes; W words; };
  const Case cases[] = {
      {"SGR press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {"press@4,9", "release@4,9"}},
      {"SGR drag and shift", "\x1b[<32;11;5M\x1b[<4;1;1M", {"drag@4,10", "press+shift@0,0"}},
      {"SGR wheel", "\x1b[<64;3;3M\x1b[<65;3;3M", {"wheelup@2,2", "wheeldown@2,2"}},
      {"SGR other buttons mean nothing", "\x1b[<2;3;3M\x1b[<1;3;3M\x1b[<35;3;3M", {}},
      {"SGR far outside any screen is held", "\x1b[<0;99999999999;2147483648M", {"press@99999,99999"}},
      {"X10 press, release, drag", "\x1b[M !!\x1b[M#!!\x1b[M@\"!", {"press@0,0", "release@0,0", "drag@0,1"}},
      {"X10 wheel and far cells", std::string("\x1b[M`  \x1b[Ma\xff\xff"), {"wheelup@0,0", "wheeldown@222,222"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.words) << c.what;
}

TEST(KeyDecoder, BracketedPasteIsTextWhateverItHolds) {
  EXPECT_EQ(Decode("\x1b[200~a\tb\r\nc \x1b[A\x1b[201~x"), (W{"paste:a\tb\r\nc \x1b[A", "'x'"}));
  // Split anywhere, the end mark too.
  KeyDecoder d(true);
  W words;
  for (const char* part : {"\x1b[20", "0~one ", "two\x1b[2", "01", "~"}) {
    W got = Words(d.Feed(part));
    words.insert(words.end(), got.begin(), got.end());
  }
  EXPECT_EQ(words, W{"paste:one two"});
  EXPECT_EQ(d.WaitMs(), -1);
  // A paste whose end never comes ends when nothing more arrives.
  KeyDecoder open(true);
  EXPECT_TRUE(open.Feed("\x1b[200~half\x1b[20").empty());
  EXPECT_EQ(open.WaitMs(), KeyDecoder::kPasteWaitMs);
  EXPECT_EQ(Words(open.Timeout()), W{"paste:half\x1b[20"});
}

TEST(KeyDecoder, SequencesSplitOverReadsWaitForTheirEnd) {
  KeyDecoder d(true);
  EXPECT_TRUE(d.Feed("\x1b").empty());
  EXPECT_EQ(d.WaitMs(), KeyDecoder::kEscapeWaitMs);
  EXPECT_TRUE(d.Feed("[1;").empty());
  EXPECT_EQ(Words(d.Feed("2B\xe6\x97")), W{"down+shift"});
  EXPECT_EQ(Words(d.Feed("\xa5")), W{"'\xe6\x97\xa5'"});
  EXPECT_EQ(d.WaitMs(), -1);
  EXPECT_TRUE(d.Feed("\x1b[<0;5").empty());
  EXPECT_TRUE(d.Timeout().empty()) << "part of a sequence is dropped, not typed";
  EXPECT_EQ(Words(d.Feed("q")), W{"'q'"});
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  KeyDecoder d(true);
  d.AddSequence("\x1b[11^", Input::Press(Key::Help));
  d.AddSequence("\x1bOA", Input::Press(Key::Down));  // a terminal of its own mind
  EXPECT_EQ(Words(d.Feed("\x1b[11^\x1bOA\x1b[A")), (W{"help", "down", "up"}));
}

TEST(KeyDecoder, OutsideUtf8BytesAreTheLocalesCharacters) {
  auto latin1 = [](unsigned char b) -> char32_t { return b; };
  KeyDecoder d(false, latin1);
  EXPECT_EQ(Words(d.Feed("\xe9" "a")), (W{"'\xc3\xa9'", "'a'"}));
  EXPECT_EQ(Decode("\xe9" "a", false), W{"'a'"}) << "a byte the locale does not know is dropped";
}

TEST(BurstText, TypingWithTabsOrLineEndsInOneReadIsAPaste) {
  auto typed = [](const std::string& bytes) { return look::BurstText(KeyDecoder(true).Feed(bytes)); };
  EXPECT_EQ(typed("\tint x;\r\n\tx = 1;\n"), "\tint x;\n\tx = 1;\n");
  EXPECT_EQ(typed("abc"), "") << "plain typing is typing";
  EXPECT_EQ(typed("\t\t\t"), "") << "tabs alone move the focus";
  EXPECT_EQ(typed("a\x1b[A\tb"), "") << "with other keys it was typed";
  auto goesOn = [](const std::string& bytes) { return look::BurstText(KeyDecoder(true).Feed(bytes), true); };
  EXPECT_EQ(goesOn("\t\t\r\n"), "\t\t\n") << "the rest of a paste cut over reads";
  EXPECT_EQ(goesOn("  "), "  ");
  EXPECT_EQ(goesOn("\x1b[A"), "") << "keys are keys";
}

TEST(DoubleClicks, ASecondPressCountsOnlyOnWhatTheFirstLandedOn) {
  const look::PressTarget ok{7, &ok, 2}, other{7, &ok, 3};
  struct Case {
    const char* what;
    int col2;
    long after;
    bool frontChanged;
    look::PressTarget second;
    std::optional<Mouse> want;
  };
  const Case cases[] = {
      {"same cell, soon", 5, 100, false, ok, Mouse::DoubleClick},
      {"same cell, at the limit", 5, 400, false, ok, Mouse::DoubleClick},
      {"same cell, too late", 5, 401, false, ok, Mouse::Press},
      {"another cell", 6, 100, false, ok, Mouse::Press},
      {"another control under it", 5, 100, false, other, Mouse::Press},
      {"the first press closed a box or replaced a form", 5, 100, true, ok, std::nullopt},
      {"a later press after a change is a press", 5, 401, true, ok, Mouse::Press},
  };
  for (const Case& c : cases) {
    look::DoubleClicks clicks;
    EXPECT_EQ(clicks.Press(5, 5, 1000, ok), Mouse::Press) << c.what;
    clicks.Handled(c.frontChanged ? ok.front + 1 : ok.front);
    EXPECT_EQ(clicks.Press(5, c.col2, 1000 + c.after, c.second), c.want) << c.what;
  }
  look::DoubleClicks clicks;
  clicks.Press(1, 1, 0, ok);
  clicks.Handled(ok.front);
  clicks.Press(1, 1, 10, ok);
  EXPECT_EQ(clicks.Press(1, 1, 20, ok), Mouse::Press) << "a third press starts anew";
  EXPECT_EQ(clicks.Press(1, 1, 30, ok), Mouse::DoubleClick);
  clicks.Press(2, 2, 100, ok);
  clicks.Handled(ok.front + 1);
  EXPECT_EQ(clicks.Press(2, 2, 110, ok), std::nullopt);
  EXPECT_EQ(clicks.Press(2, 2, 120, ok), Mouse::Press) << "after a dropped press, the next is a first";
  clicks.Handled(ok.front + 1);
  clicks.Reset();
  EXPECT_EQ(clicks.Press(2, 2, 130, ok), Mouse::Press) << "after a key, the next press is a first";
}

}  // namespace
