// The terminal harness against real tmux: what it reads off the screen and
// what it delivers to the program.
#include "tmux_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace term {
namespace {

const char kWorkdir[] = "/tmp";

// Turns a cell into one line of text, so that EXPECT_EQ can compare cells and a failure names the
// attributes that differ. Flags appear only when set: an untouched blank reads "' ' fg -1 bg -1".
std::string Describe(const Cell& c) {
  return "'" + c.ch + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) +
         (c.bold ? " bold" : "") + (c.reverse ? " reverse" : "") + (c.underline ? " underline" : "");
}

// The values are matched to Cell's fields by position. The three flags are all bool, so a change
// in the order of Cell's fields would still compile and quietly swap their meaning here.
Cell Make(std::string ch, int fg = kDefaultColour, int bg = kDefaultColour, bool bold = false,
          bool reverse = false, bool underline = false) {
  return Cell{std::move(ch), fg, bg, bold, reverse, underline};
}

// One expected cell. ParseCapture's test feeds it `output`; the test with a live session leaves
// that empty, since a single program draws all its cells, and uses only the position and the
// wanted cell.
struct CellCase {
  const char* what;
  std::string output;
  Pos at;
  Cell want;
};

// Each case is parsed into a grid of its own, so attributes left on by one cannot reach the next.
// In the colon form 48:2::0:128:255 an empty field precedes red, giving 0x0080FF; the semicolon
// form has no such field. In 58;5;1 the 5 and 1 belong to the underline colour and must be
// consumed with it, or they would read as blink and bold.
TEST(CaptureParsing, ReadsEachCellWithTheAttributesInForce) {
  const CellCase cases[] = {
      {"attributes set one by one", "\x1b[1m\x1b[33m\x1b[44mAB", {0, 1}, Make("B", 3, 4, true)},
      {"bright foreground", "\x1b[91mR", {0, 0}, Make("R", 9)},
      {"bright background", "\x1b[104mR", {0, 0}, Make("R", kDefaultColour, 12)},
      {"indexed low colour", "\x1b[38;5;4m\x1b[48;5;12mb", {0, 0}, Make("b", 4, 12)},
      {"indexed high colour", "\x1b[38;5;200mz", {0, 0}, Make("z", 200)},
      {"direct colour", "\x1b[38;2;255;0;16mT", {0, 0}, Make("T", kRgbColour | 0xFF0010)},
      {"colon direct colour", "\x1b[48:2::0:128:255mT", {0, 0},
       Make("T", kDefaultColour, kRgbColour | 0x0080FF)},
      {"reverse", "\x1b[7mv", {0, 0}, Make("v", kDefaultColour, kDefaultColour, false, true)},
      {"reset", "\x1b[1;7;31;42m\x1b[0mv", {0, 0}, Make("v")},
      {"default colours", "\x1b[31;42m\x1b[39m\x1b[49mx", {0, 0}, Make("x")},
      {"carried past the line end", "\x1b[44m\n  x", {1, 0}, Make(" ", kDefaultColour, 4)},
      {"underline colour is not blink or bold", "\x1b[58;5;1mV", {0, 0}, Make("V")},
      {"underline", "\x1b[4mU", {0, 0}, Make("U", kDefaultColour, kDefaultColour, false, false, true)},
      {"underline off", "\x1b[4mU\x1b[24mV", {0, 1}, Make("V")},
      {"an underline style of none", "\x1b[4:0mV", {0, 0}, Make("V")},
      {"line drawing set", "\x0elqk\x0fq", {0, 1}, Make("─")},
      {"letters after line drawing", "\x0elqk\x0fq", {0, 3}, Make("q")},
      {"after a wide character", "漢字Z", {0, 4}, Make("Z")},
      {"right half of a wide character", "漢字Z", {0, 1}, Make("")},
      {"combining mark joins its base", "e\xcc\x81x", {0, 0}, Make("e\xcc\x81")},
      {"never written", "ab", {1, 5}, Make(" ")},
  };
  for (const CellCase& c : cases) {
    auto grid = ParseCapture(c.output, 2, 10);
    // ASSERT rather than EXPECT, as a grid of the wrong size must end the test before it is
    // indexed below.
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_EQ(grid[1].size(), 10u);
    EXPECT_EQ(Describe(grid[c.at.row][c.at.col]), Describe(c.want)) << c.what;
  }
}

// What the program writes, through tmux's own capture, reads back as drawn.
TEST(TmuxScreen, ReportsColoursAsTheProgramSetThem) {
  // The doubled backslashes leave \033 for the shell's printf to convert, and octal 342 224 214 is
  // the UTF-8 of ┌. Row 0 becomes A, B, blank, C, D, E in columns 0 to 5. E sets only reverse, so
  // it keeps D's foreground 4.
  TmuxSession s(
      "printf '\\033[1;33;44mAB\\033[0m \\033[93mC\\033[38;5;4mD\\033[7mE\\033[0m\\n"
      "\\033[44m   \\033[0m\\n\\033[32m\\342\\224\\214\\033[0m'",
      kWorkdir);
  // Once the program has ended its screen no longer changes, so the cells read below are its
  // finished output.
  ASSERT_TRUE(s.WaitFor([](const TmuxSession& t) { return t.Exited(); })) << s.Dump();
  const CellCase cases[] = {
      {"bold is kept apart from the colour", "", {0, 0}, Make("A", 3, 4, true)},
      {"reset between", "", {0, 2}, Make(" ")},
      {"bright", "", {0, 3}, Make("C", 11)},
      {"indexed", "", {0, 4}, Make("D", 4)},
      {"reverse", "", {0, 5}, Make("E", 4, kDefaultColour, false, true)},
      {"spaces in a colour", "", {1, 2}, Make(" ", kDefaultColour, 4)},
      {"box drawing", "", {2, 0}, Make("┌", 2)},
  };
  auto cells = s.Cells();
  for (const CellCase& c : cases)
    EXPECT_EQ(Describe(cells[c.at.row][c.at.col]), Describe(c.want)) << c.what;
}

TEST(TmuxScreen, HasExactlyTheRequestedSize) {
  struct Size {
    int cols, rows;
  };
  for (Size size : {Size{80, 25}, Size{132, 43}, Size{20, 5}}) {
    TmuxSession s("stty size", kWorkdir, size.cols, size.rows);
    ASSERT_TRUE(s.WaitFor([](const TmuxSession& t) { return t.Exited(); })) << s.Dump();
    auto screen = s.Screen();
    ASSERT_EQ(screen.size(), static_cast<size_t>(size.rows));
    // stty prints rows before columns, the reverse of the constructor's order: a session of 80 by
    // 25 shows "25 80".
    EXPECT_EQ(screen[0], std::to_string(size.rows) + " " + std::to_string(size.cols));
    EXPECT_EQ(s.Cells()[0].size(), static_cast<size_t>(size.cols));
  }
}

// Each of the two Chinese characters fills two cells, so 字 starts at column 2, x at 5 and y at 8.
// Counted in UTF-8 bytes, x would be at 7 and y at 12.
TEST(TmuxScreen, FindCountsCellsNotBytes) {
  TmuxSession s("printf '漢字 x │y'", kWorkdir);
  // y is printed last, so once it shows, the rest of the line is there to be searched.
  ASSERT_TRUE(s.WaitForText("y")) << s.Dump();
  EXPECT_EQ(s.Find("字"), (Pos{0, 2}));
  EXPECT_EQ(s.Find("x"), (Pos{0, 5}));
  EXPECT_EQ(s.Find("y"), (Pos{0, 8}));
  EXPECT_FALSE(s.Find("absent").has_value());
}

TEST(TmuxScreen, ShowsADialogBoxAndItsEnd) {
  TmuxSession s("dialog --msgbox hello 7 30", kWorkdir);
  ASSERT_TRUE(s.WaitForText("OK")) << s.Dump();
  auto hello = s.Find("hello");
  ASSERT_TRUE(hello.has_value()) << s.Dump();
  // The text sits one row below the top border and two columns right of the left one, so this is
  // the box's corner, drawn as a line-drawing character and read back as Unicode.
  EXPECT_EQ(s.CellAt(hello->row - 1, hello->col - 2).ch, "┌") << s.Dump();
  EXPECT_EQ(s.CellAt(0, 0).bg, 4) << "dialog's screen is blue";
  EXPECT_EQ(s.CellAt(hello->row, hello->col).bg, 7) << "its box is white";
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor([](const TmuxSession& t) { return t.Exited(); })) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_FALSE(s.AlternateScreenOn());
  EXPECT_TRUE(s.CursorVisible());
}

TEST(TmuxKeys, NamedKeysAndTypedTextReachTheProgram) {
  TmuxSession s("stty -echo; cat -vT", kWorkdir);
  // The closing semicolon matters: tmux takes one at the end of an argument as a command separator
  // unless it is escaped.
  s.Type("a;b;");
  s.Keys("Tab Escape Enter");
  ASSERT_TRUE(s.WaitForText("a;b;^I^[")) << s.Dump();
}

TEST(TmuxExit, ReportsStatusAndTheTerminalStateLeftBehind) {
  TmuxSession s(MOUSE_ECHO, kWorkdir);
  ASSERT_TRUE(s.WaitForText("ready")) << s.Dump();
  EXPECT_FALSE(s.Exited());
  EXPECT_EQ(s.ExitStatus(), -1);
  EXPECT_TRUE(s.AlternateScreenOn());
  EXPECT_FALSE(s.CursorVisible());
  s.Keys("q");
  ASSERT_TRUE(s.WaitFor([](const TmuxSession& t) { return t.Exited(); })) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 3);
  EXPECT_FALSE(s.AlternateScreenOn());
  EXPECT_TRUE(s.CursorVisible());
}

TEST(TmuxExit, StatusOfAKilledProgramIs128PlusTheSignal) {
  // $$ is the shell that runs the command, so the session's own program dies of the signal, not a
  // child of it. SIGTERM is 15, hence a status of 143.
  TmuxSession s("kill -TERM $$", kWorkdir);
  ASSERT_TRUE(s.WaitFor([](const TmuxSession& t) { return t.Exited(); })) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 128 + 15);
}

// tmux-256color makes ncurses ask for the X10 encoding, xterm-256color for SGR.
const char* const kTerms[] = {"tmux-256color", "xterm-256color"};

TEST(TmuxMouse, ClickArrivesAtTheCellClicked) {
  for (const char* termName : kTerms) {
    TmuxSession s(MOUSE_ECHO, kWorkdir, 80, 25, termName);
    ASSERT_TRUE(s.WaitForText("ready")) << termName << "\n" << s.Dump();
    // Includes both extreme corners of the 80 by 25 window. Every position differs, so the text of
    // an earlier click cannot satisfy the wait for a later one.
    for (Pos at : {Pos{12, 40}, Pos{0, 0}, Pos{24, 79}, Pos{3, 77}}) {
      ASSERT_TRUE(s.Click(at.row, at.col)) << termName;
      std::string want = "click " + std::to_string(at.row) + " " + std::to_string(at.col);
      EXPECT_TRUE(s.WaitForText(want)) << termName << " wants " << want << "\n" << s.Dump();
    }
  }
}

TEST(TmuxMouse, WheelAndDoubleClickArriveAsSuch) {
  for (const char* termName : kTerms) {
    TmuxSession s(MOUSE_ECHO, kWorkdir, 80, 25, termName);
    ASSERT_TRUE(s.WaitForText("ready")) << termName << "\n" << s.Dump();
    ASSERT_TRUE(s.Wheel(4, 10, true));
    EXPECT_TRUE(s.WaitForText("wheel-up 4 10")) << termName << "\n" << s.Dump();
    ASSERT_TRUE(s.Wheel(5, 11, false));
    EXPECT_TRUE(s.WaitForText("wheel-down 5 11")) << termName << "\n" << s.Dump();
    ASSERT_TRUE(s.DoubleClick(6, 12));
    EXPECT_TRUE(s.WaitForText("double 6 12")) << termName << "\n" << s.Dump();
  }
}

TEST(TmuxMouse, DragReportsMotionOnlyWhenTheProgramAskedForIt) {
  for (const char* termName : kTerms) {
    TmuxSession withMotion(std::string(MOUSE_ECHO) + " --motion", kWorkdir, 80, 25, termName);
    TmuxSession without(MOUSE_ECHO, kWorkdir, 80, 25, termName);
    ASSERT_TRUE(withMotion.WaitForText("ready")) << withMotion.Dump();
    ASSERT_TRUE(without.WaitForText("ready")) << without.Dump();
    ASSERT_TRUE(withMotion.Drag(5, 5, 6, 7));
    ASSERT_TRUE(without.Drag(5, 5, 6, 7));
    // The release is the last event of a drag, so after this wait the lines for the earlier events
    // can be compared.
    EXPECT_TRUE(withMotion.WaitForText("release 6 7")) << termName << "\n" << withMotion.Dump();
    EXPECT_TRUE(without.WaitForText("release 6 7")) << termName << "\n" << without.Dump();
    auto lines = withMotion.Screen();
    // Rows 1 to 4, the end iterator being exclusive. From 5 5 to 6 7 the drag yields two motion
    // reports, the second already at the target, before the release there.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
              (std::vector<std::string>{"press 5 5", "motion 5 6", "motion 6 7", "release 6 7"}))
        << termName << "\n" << withMotion.Dump();
    // With the press on row 1 and the release directly below it, no motion report can have come
    // between them.
    EXPECT_EQ(without.Screen()[1], "press 5 5") << termName << "\n" << without.Dump();
    EXPECT_EQ(without.Screen()[2], "release 6 7") << termName << "\n" << without.Dump();
  }
}

TEST(TmuxMouse, NothingIsSentToAProgramThatDidNotAskForTheMouse) {
  // Keys only once echo is off, or the terminal's own echo of Enter moves the cursor too.
  TmuxSession s("stty -echo; echo ready; exec cat -vT", kWorkdir);
  ASSERT_TRUE(s.WaitForText("ready")) << s.Dump();
  EXPECT_FALSE(s.Click(1, 0));
  // Line mode would hold back stray mouse bytes until a line ends. Enter hands cat whatever has
  // arrived, so such bytes would become visible.
  s.Keys("Enter");
  // "ready" leaves the cursor at row 1; cat's copy of the empty line moves it to row 2. Waiting
  // for that ensures row 1 is checked after cat has answered.
  EXPECT_TRUE(s.WaitFor([](const TmuxSession& t) { return t.CursorPos() == Pos{2, 0}; }))
      << s.Dump();
  EXPECT_EQ(s.Screen()[1], "");
}

// A start that fails says why: tmux's own words and the server's log.
TEST(TmuxStart, ARefusedStartCarriesTmuxsReasonAndTheServersLog) {
  // Stays empty if the constructor does not throw, and then every search below fails, so a start
  // that wrongly succeeds fails the test too.
  std::string why;
  try {
    TmuxSession s("true", kWorkdir, 0, 25);
  } catch (const std::runtime_error& e) {
    why = e.what();
  }
  EXPECT_NE(why.find("the tmux session could not start: tmux set failed: width too small"), std::string::npos) << why;
  EXPECT_NE(why.find("/tmux-server-"), std::string::npos) << why;
  EXPECT_NE(why.find("new-session -d"), std::string::npos) << why;
}

// As tmux's server does when it cannot start (its daemon start failing, a
// fatal error): it ends before it listens, having written only its log.
TEST(TmuxStart, AServerThatEndsAtItsStartIsReportedWithHowItEndedAndItsLog) {
  // A writable array, since mkdtemp replaces the X's in place with the name it chose.
  char bin[] = "/tmp/orvalent-fake-tmux-XXXXXX";
  ASSERT_TRUE(mkdtemp(bin));
  std::string fake = std::string(bin) + "/tmux";
  // The temporary stream is closed at the end of this statement, so the script is completely
  // written, and no longer open for writing, before it is run. The shell puts its own process id
  // in the log's name through $$.
  std::ofstream(fake) << "#!/bin/sh\necho 'fatal: No such device: daemon failed' >tmux-server-$$.log\nexit 1\n";
  ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
  // Copied into a string because the pointer from getenv may not survive the setenv below.
  std::string path = std::getenv("PATH");
  // The fake's directory goes first so that it is found before the real tmux; the old entries stay
  // so that other programs are still found.
  setenv("PATH", (std::string(bin) + ":" + path).c_str(), 1);
  std::string why;
  try {
    TmuxSession s("true", kWorkdir);
  } catch (const std::runtime_error& e) {
    why = e.what();
  }
  // PATH belongs to the whole process, so it is put back before the checks and before other tests
  // start sessions.
  setenv("PATH", path.c_str(), 1);
  unlink(fake.c_str());
  // rmdir removes only an empty directory, so the script has to be unlinked first.
  rmdir(bin);
  EXPECT_NE(why.find("the tmux server exited with status 1 before it listened"), std::string::npos) << why;
  EXPECT_NE(why.find("fatal: No such device: daemon failed"), std::string::npos) << why;
}

}  // namespace
}  // namespace term
