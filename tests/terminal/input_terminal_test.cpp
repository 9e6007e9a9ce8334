#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;

constexpr term::Pos kInclText{4, 8}, kBrowsePaths{10, 12}, kDisField{4, 30};

class InputTerminal : public TerminalTest {
 protected:
  bool Gone(const std::string& text) {
    return session_->WaitFor([&](const term::TmuxSession& t) { return !t.Find(text); });
  }
  bool IsPanel(const term::TmuxSession& t) { return t.Find("ORVALENT 1.2") && t.Find("About"); }
};

TEST_F(InputTerminal, APasteIsTextForTheFocusedBoxNeverKeys) {
  term::TmuxSession& s = StartPanel();
  // Tabs and blanks would move the focus and press buttons if they were keys.
  s.Paste("ab\tc d\r\n \t");
  ASSERT_TRUE(WaitForCells(kInclText.row, kInclText.col, "ab\xEF\xBF\xBD" "c d \xEF\xBF\xBD")) << s.Dump();
  EXPECT_EQ(s.CursorPos(), (term::Pos{4, 16})) << "the caret after the paste, the focus where it was";
  s.Keys("F1");
  ASSERT_TRUE(s.WaitForText("Orvalent Help")) << "F1 opens the form's Help\n" << s.Dump();
  s.Paste(" ");  // a blank pasted does not press the box's OK
  s.Keys("Right");
  EXPECT_TRUE(s.Find("Orvalent Help"));
  s.Keys("Enter");
  ASSERT_TRUE(Gone("Orvalent Help")) << s.Dump();
}

TEST_F(InputTerminal, ADoubleClickActsOnlyOnWhatItsFirstPressLandedOn) {
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(22, 61));  // Help
  ASSERT_TRUE(s.WaitForText("[ OK ]")) << s.Dump();
  auto ok = s.Find("[ OK ]");
  // OK closes the box; the second press would have landed on Exit below it.
  ASSERT_TRUE(s.DoubleClick(ok->row, ok->col + 2));
  ASSERT_TRUE(Gone("Orvalent Help")) << s.Dump();
  usleep(300 * 1000);
  EXPECT_FALSE(s.Exited()) << s.Dump();

  ASSERT_TRUE(s.DoubleClick(kBrowsePaths.row, kBrowsePaths.col));
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS")) << s.Dump();
  usleep(300 * 1000);
  EXPECT_TRUE(s.Find("│                           │")) << "no directory was opened into the box\n" << s.Dump();
  EXPECT_TRUE(s.Find("(•) Include"));
}

TEST_F(InputTerminal, EscBeforeASequenceIsThatSequenceWithAlt) {
  term::TmuxSession& s = StartPanel();
  s.Type("\x1b\x1b[A\x1b\x1bOB\x1bx");
  s.Type("k");
  ASSERT_TRUE(WaitForCells(kInclText.row, kInclText.col, "k")) << s.Dump();
  EXPECT_EQ(s.Screen()[4].find("[A"), std::string::npos) << s.Dump();
  ASSERT_TRUE(s.Click(kDisField.row, kDisField.col));
  s.Type("\x1b\x1b[B");  // Alt+Down from a terminal that sends Alt as an Esc prefix
  EXPECT_TRUE(s.WaitForText("0 Autodetect")) << "the list opens\n" << s.Dump();
}

// Two Esc presses soon one after another come from tmux in one write: each
// is an Esc, the first closing the Keys box, the second the Last run form.
TEST_F(InputTerminal, EscEscIsTwoEscPresses) {
  dir.Write("ORVALENT.LOG", "Run 1 of 1\r\nEnded: exit status 0, after 1.00 s\r\n");
  term::TmuxSession& s = StartPanel();
  s.Keys("F2");
  ASSERT_TRUE(s.WaitForText("F1 Keys  Esc Close")) << s.Dump();
  s.Keys("F1");
  ASSERT_TRUE(s.WaitForText("[ OK ]")) << s.Dump();
  s.Type("\x1b\x1b");
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && !t.Find("Esc Close"); })) << s.Dump();
  EXPECT_FALSE(s.Find("[ OK ]")) << s.Dump();
}

TEST_F(InputTerminal, CtrlLRepaintsWhatAnotherProgramWroteOver) {
  term::TmuxSession& s = StartPanel();
  int tty = open(s.Tty().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(tty, 0);
  const std::string junk = "\x1b[2J\x1b[Hwall: the system goes down";
  ASSERT_EQ(write(tty, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
  close(tty);
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return !IsPanel(t); })) << s.Dump();
  s.Keys("C-l");
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && !t.Find("wall:"); }))
      << s.Dump();
}

// In a shell with job control, as a user starts it.
TEST_F(InputTerminal, CtrlZSuspendsAndTheShellsFgBringsThePanelBack) {
  term::TmuxSession& s = StartFromShell(dir.path(), "orvalent.pid");
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return IsPanel(t); })) << s.Dump();
  s.Type("z");
  s.Keys("C-z");
  ASSERT_TRUE(s.WaitForText("Stopped")) << s.Dump();
  EXPECT_FALSE(s.AlternateScreenOn());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.MouseReportsOn()) << "the shell's terminal gets no mouse reports";
  s.Type("fg\r");
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && t.Find("│z"); })) << s.Dump();
  EXPECT_TRUE(s.MouseReportsOn());
  EXPECT_TRUE(s.AlternateScreenOn());
  // Stopped by another program: the shell sets the terminal its own way
  // meanwhile, and the panel takes it back when it goes on.
  pid_t pid = 0;
  std::ifstream(dir.path() + "/orvalent.pid") >> pid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.AlternateScreenOn() || t.Find("Stopped"); }))
      << s.Dump();
  s.Type("fg\r");
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return IsPanel(t); })) << s.Dump();
  s.Type("y");
  s.Keys("F1");
  ASSERT_TRUE(s.WaitForText("Orvalent Help")) << "keys are keys again\n" << s.Dump();
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && t.Find("│zy"); })) << s.Dump();
  ASSERT_TRUE(s.Click(22, 37));  // Exit
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return !t.AlternateScreenOn(); })) << s.Dump();
  s.Type("exit\r");
}

}  // namespace

namespace {

// A 64 KB paste into a one-line box goes in at once, its end in view; one
// more byte is refused whole in a WARNING box, the text kept.
TEST_F(InputTerminal, ALongPasteIntoAOneLineBoxGoesInWholeOrIsRefusedWhole) {
  term::TmuxSession& s = StartPanel();
  // tmux takes no command this long: the marked paste goes in pieces, as a
  // terminal writes a long one.
  const std::string text = "\x1b[200~" + std::string(65529, 'x') + "theend\x1b[201~";
  for (size_t at = 0; at < text.size(); at += 4096) s.Paste(text.substr(at, 4096), false);
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) {
    auto end = t.Find("xtheend");
    return end && end->row == kInclText.row && t.CursorPos() == term::Pos{end->row, end->col + 7};
  })) << s.Dump();
  s.Paste("z");
  ASSERT_TRUE(s.WaitForText("The text would be longer than 65535 bytes:")) << s.Dump();
  EXPECT_TRUE(s.Find("nothing was pasted.")) << s.Dump();
  EXPECT_TRUE(s.Find("WARNING")) << s.Dump();
  s.Keys("Enter");
  ASSERT_TRUE(Gone("nothing was pasted.")) << s.Dump();
  auto end = s.Find("xtheend");
  ASSERT_TRUE(end) << s.Dump();
  EXPECT_EQ(s.CursorPos(), (term::Pos{end->row, end->col + 7}));
}

}  // namespace
