/*
 * Drives the panel inside a tmux session with keys, clicks, resizes and signals, then checks the
 * painted cells, their colours and how the program ends. A test takes its session from StartPanel,
 * or from Launch where it needs another size, TERM or shell prefix. The panel repaints in its own
 * process, so an expected change is first waited for with WaitForText, WaitForCells or WaitFor,
 * and only then do Find and CellAt read the settled screen. Rows and columns count from 0.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

class PanelTerminal : public TerminalTest {};

// tmux-256color has 256 colours: each of the panel's colours is painted in
// the nearest of xterm's fixed 256 to its true text-mode colour.
TEST_F(PanelTerminal, CaptionsStandAtTheirCellsInTheirColours) {
  term::TmuxSession& s = StartPanel();
  // fg and bg are text-mode colour numbers; TrueColour turns them into the terminal's own before
  // they are compared.
  struct Expect { const char* text; int row, col; int fg, bg; };
  const Expect expected[] = {
      {"ORVALENT 1.2", 0, 34, 15, 5},
      {">>>  Library Paths   <<<", 2, 1, 0, 14},
      {">> Display Card <<", 2, 29, 0, 14},
      {">  Trace Options  <", 2, 53, 0, 14},
      {"Click Arrow", 4, 29, 0, 15},
      {"[ ] Display Trace", 4, 53, 0, 7},
      {"Quality", 11, 52, 0, 14},
      {"MESSAGE:", 18, 3, 0, 6},
      {" 0", 18, 19, 4, 11},
      {"Complete.", 18, 22, 0, 11},
      {"TRACE", 22, 21, 0, 2},
      {"Help", 22, 60, 0, 6},
  };
  for (const Expect& e : expected) {
    auto pos = s.Find(e.text);
    // Must be an ASSERT: pos is dereferenced on the next lines.
    ASSERT_TRUE(pos) << e.text << "\n" << s.Dump();
    EXPECT_EQ(pos->row, e.row) << e.text;
    EXPECT_EQ(pos->col, e.col) << e.text;
    // The second cell of each text is sampled; for " 0" at column 19 that is column 20, where the
    // digit stands.
    term::Cell cell = s.CellAt(e.row, e.col + 1);
    EXPECT_EQ(cell.fg, TrueColour(e.fg)) << e.text;
    EXPECT_EQ(cell.bg, TrueColour(e.bg)) << e.text;
  }
  EXPECT_EQ(s.CellAt(0, 3).bg, TrueColour(5)) << "the whole title bar is magenta";
  // "Click Arrow" fills columns 29 to 39, so column 40 is the first cell past the text.
  EXPECT_EQ(s.CellAt(4, 40).bg, TrueColour(15)) << "the combo is white to its end";
}

TEST_F(PanelTerminal, HelpBoxByKeysAndClosedByEnter) {
  term::TmuxSession& s = StartPanel();
  s.Keys("BTab BTab Enter");
  ASSERT_TRUE(s.WaitForText("Orvalent Help")) << s.Dump();
  auto head = s.Find("To Set...                      Action");
  auto line = s.Find("Library Paths        Click blue 'Browse' button.");
  auto last = s.Find("Exit                 Click on 'Exit'.");
  ASSERT_TRUE(head && line && last) << s.Dump();
  EXPECT_EQ(head->col, line->col);
  // Fifteen rows from heading to last line: a wrapped or dropped line between them would change
  // the distance.
  EXPECT_EQ(last->row - head->row, 15);
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find("Orvalent Help"); }));
  EXPECT_TRUE(s.Find(">>>  Library Paths   <<<"));
}

TEST_F(PanelTerminal, MouseOnTheAntiAliasingArrowAndAList) {
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(14, 72));
  ASSERT_TRUE(WaitForCells(14, 75, " .1")) << s.Dump();
  ASSERT_TRUE(s.Click(12, 47));  // Res_Cmb's arrow
  ASSERT_TRUE(s.WaitForText("+w1024 +h768")) << s.Dump();
  ASSERT_TRUE(s.Click(14, 35));  // the list's second row
  EXPECT_TRUE(s.WaitFor([](const term::TmuxSession& t) {
    // The open list already shows this text on row 14, so finding it proves nothing; it must stand
    // on the field's row 12 with the rest of the list gone.
    auto p = t.Find("+w160 +h120");
    return p && p->row == 12 && !t.Find("+w1024 +h768");
  })) << s.Dump();
}

TEST_F(PanelTerminal, ListOpensByKeysAndItsTextCanBeTyped) {
  term::TmuxSession& s = StartPanel();
  s.Keys("Tab Tab Tab Tab Tab Tab");  // to Dis_Cmb
  s.Keys("F4 Down Down Enter");
  ASSERT_TRUE(WaitForCells(4, 29, "2 MVGA 360x480")) << s.Dump();
  s.Keys("Tab M-Down Down Enter");  // Pal_Cmb by Alt+Down
  ASSERT_TRUE(WaitForCells(8, 29, "3 3-3-2 RGB")) << s.Dump();
  // Takes "RGB" off the end, leaving "3 3-3-2 " for the typed letters to complete.
  s.Keys("BSpace BSpace BSpace");
  s.Type("BGR");
  EXPECT_TRUE(WaitForCells(8, 29, "3 3-3-2 BGR")) << s.Dump();
}

TEST_F(PanelTerminal, PovrayDefShowsTheLast15CharactersOfEachPath) {
  // The blank and CR LF after a path do not count: "/home/me/myscenes" has 17 characters, so the
  // box drops "/h".
  dir.Write("POVRAY.DEF", "+l/usr/share/povray/include \r\n+l/home/me/myscenes \r\n");
  term::TmuxSession& s = StartPanel();
  EXPECT_TRUE(WaitForCells(4, 8, "/povray/include")) << s.Dump();
  EXPECT_TRUE(WaitForCells(7, 8, "ome/me/myscenes")) << s.Dump();
  EXPECT_FALSE(s.Find("share"));
}

TEST_F(PanelTerminal, ExitGivesTheTerminalBack) {
  term::TmuxSession& s = StartPanel();
  // Checked while the panel runs, so that finding it off after the exit shows a real change.
  EXPECT_TRUE(s.AlternateScreenOn());
  ASSERT_TRUE(s.Click(22, 37));
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << s.Dump();
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_FALSE(s.AlternateScreenOn());
  EXPECT_TRUE(s.CursorVisible());
}

TEST_F(PanelTerminal, SmallTerminalAsksToBeEnlargedThenShowsThePanel) {
  // One column short, then one row short, then exactly the smallest size that fits.
  term::TmuxSession& s = Launch("", dir.path(), 79, 24);
  ASSERT_TRUE(s.WaitForText("Please enlarge the terminal to 80x24 (it is 79x24).")) << s.Dump();
  s.Resize(80, 23);
  ASSERT_TRUE(s.WaitForText("Please enlarge the terminal to 80x24 (it is 80x23).")) << s.Dump();
  s.Resize(80, 24);
  ASSERT_TRUE(WaitForCells(0, 34, "ORVALENT 1.2")) << s.Dump();
  EXPECT_FALSE(s.Find("Please enlarge"));
}

TEST_F(PanelTerminal, ResizedWhileAMessageBoxIsOpen) {
  term::TmuxSession& s = StartPanel();
  s.Keys("BTab BTab Enter");
  ASSERT_TRUE(s.WaitForText("Orvalent Help")) << s.Dump();
  s.Resize(60, 20);
  ASSERT_TRUE(s.WaitForText("Please enlarge the terminal to 80x24")) << s.Dump();
  s.Keys("Enter");  // keys do nothing while the terminal is too small
  s.Resize(100, 30);
  // Had the Enter at 60x20 reached the hidden box, it would not come back here.
  ASSERT_TRUE(s.WaitForText("Orvalent Help")) << s.Dump();
  // An 80x25 panel in 100x30 moves by (30 - 25) / 2 = 2 rows and (100 - 80) / 2 = 10 columns, from
  // 0, 34 to 2, 44.
  EXPECT_EQ(s.Find("ORVALENT 1.2"), (term::Pos{2, 44}));  // the panel centred
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find("Orvalent Help"); })) << s.Dump();
  EXPECT_FALSE(s.Exited());
}

TEST_F(PanelTerminal, EscapeSequencesAndBurstsDoNoHarm) {
  term::TmuxSession& s = StartPanel();
  s.Type("\x1b[99~\x1b[1;9Z\x1b[15~");
  s.Keys("Escape");
  s.Type(std::string(200, 'x'));
  // The box shows the last 15 and the caret after them.
  ASSERT_TRUE(WaitForCells(4, 8, std::string(15, 'x'))) << s.Dump();
  EXPECT_FALSE(s.Find("99~"));
  EXPECT_FALSE(s.Exited());
  ASSERT_TRUE(s.Click(1, 1));
  // The bottom right cell of an 80x25 screen.
  ASSERT_TRUE(s.Click(24, 79));
  EXPECT_TRUE(s.Find("ORVALENT 1.2"));
}

TEST_F(PanelTerminal, EightColourTerminalShowsAReadablePanel) {
  term::TmuxSession& s = Launch("TERM=screen ", dir.path());
  ASSERT_TRUE(s.WaitForText("About")) << s.Dump();
  EXPECT_EQ(s.Find("ORVALENT 1.2"), (term::Pos{0, 34}));
  // This caption's background is text-mode 14; its dark half is 14 - 8 = 6, and ANSI numbering
  // swaps the red and blue bits, so 6 (110) is read back as 3 (011).
  EXPECT_EQ(s.Find(">>>  Library Paths   <<<"), (term::Pos{2, 1}));
  // Bright backgrounds fall back to their dark halves.
  EXPECT_EQ(s.CellAt(2, 2).bg, 3);
  ASSERT_TRUE(s.Click(14, 72));
  EXPECT_TRUE(s.WaitForText(" .1")) << s.Dump();
}

TEST_F(PanelTerminal, KillAndCrashSignalsGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    // $$ is the pid of the shell running this line, so the signal reaches the panel only if that
    // shell execs it in its own place. Each signal ends the program, hence a new session per
    // round.
    term::TmuxSession& s = Launch("echo $$ > orvalent.pid; ", dir.path());
    ASSERT_TRUE(s.WaitForText("About")) << s.Dump();
    pid_t pid = 0;
    std::ifstream(dir.path() + "/orvalent.pid") >> pid;
    // pid stays 0 if the file cannot be read, and kill(0, sig) would signal the test's own process
    // group.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, sig), 0);
    ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << sig;
    // The shell's convention for death by a signal: SIGTERM is 15, giving 143.
    EXPECT_EQ(s.ExitStatus(), 128 + sig);
    EXPECT_FALSE(s.AlternateScreenOn()) << sig;
    EXPECT_TRUE(s.CursorVisible()) << sig;
  }
}

}  // namespace
