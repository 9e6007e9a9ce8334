#include <gtest/gtest.h>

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
                     "redo",  "find",   "goto",   "selectall"};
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
      {"the editor's control keys", "\x19\x06\x07", {"redo", "find", "goto"}},
      {"CR LF is one line end", "a\r\nb", {"'a'", "enter", "'b'"}},
      {"Ctrl-A selects all of a field", "\x01", {"selectall"}},
      {"other control keys mean nothing", "\x02\x03\x1c", {}},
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
      {"unknown sequences are dropped whole", "\x1b[99~\x1b[?25h\x1b[>0c\x1b[I\x1bO5Xq", {"'q'"}},
      {"a sequence broken off keeps no byte", "\x1b[12\x03x", {"'x'"}},
      {"bytes that are no UTF-8 are dropped", "a\xff\xc3(b", {"'a'", "'('", "'b'"}},
      {"C1 controls are no typing", "\xc2\x9b" "A", {"'A'"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.words) << c.what;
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
