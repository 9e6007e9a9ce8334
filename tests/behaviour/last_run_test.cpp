/*
 * Checks the read-only view of ORVALENT.LOG, from opening it with F2 on the panel to leaving it
 * again. ShownLog turns raw log bytes into the lines shown, and the view puts them in Text1 with a
 * notice in Label1. A large log is first shown by its end alone, and Ctrl+Home brings in the rest
 * up to a fixed limit. The log is written before the view opens, since the tests look at what it
 * held at that moment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lastrun/lastrun.h"
#include "lastrun/shown_log.h"
#include "support/panel_fixture.h"

namespace {

using testing_support::PanelTest;

class LastRun : public PanelTest {
 protected:
  // Starts from the panel every time, so a test can call it again after the view has been closed.
  plat::Form& OpenView() {
    StartPanel();
    Press(look::Key::F2);
    EXPECT_EQ(plat::TheDesktop().Active(), &View());
    return View();
  }
  plat::Form& View() { return lastrun::Lastrun(); }
  const std::string& Shown() { return View()["Text1"].Text(); }
  const std::string& Notice() { return View()["Label1"].Caption(); }
};

TEST_F(LastRun, NoLogOrAnEmptyOneSaysSo) {
  OpenView();
  EXPECT_EQ(View().caption, "Last run");
  EXPECT_EQ(Shown(), "No run yet.");
  EXPECT_EQ(Notice(), "ORVALENT.LOG");
  // Unloaded so that the second opening looks at the file afresh; an empty log must read just like
  // a missing one.
  View().Unload();
  dir.Write("ORVALENT.LOG", "");
  OpenView();
  EXPECT_EQ(Shown(), "No run yet.");
}

TEST(ShownLog, ALineKeepsWhatFollowsItsLastCarriageReturn) {
  struct Case {
    const char* what;
    // In the first case the return after "1 of 4" discards that count, while the one before the
    // line feed belongs to the line end and discards nothing. So "Rendered 4 of 4" is what
    // remains.
    std::string log, shown;
  } cases[] = {
      {"progress counts overwrite each other",
       "Rendered 1 of 4\rRendered 4 of 4\r\nDone\r\n", "Rendered 4 of 4\r\nDone\r\n"},
      {"CR LF line ends stay", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"line feeds alone end lines as CR LF does", "a\nb\n", "a\r\nb\r\n"},
      {"a counter left at the end without a line end", "x\r\n1%\r2%", "x\r\n2%"},
      {"a return at a line's start", "\rabc\n", "abc\r\n"},
      {"a return at the very end goes back to the line's start, which stays", "abc\r", "abc"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lastrun::ShownLog(c.log), c.shown) << c.what;
}

TEST_F(LastRun, ShowsTheLogWithItsEndInViewAndTakesNoTyping) {
  // Carries an escape sequence, a 0x01 and a 0xFF byte, which a terminal might act on if they were
  // passed through.
  const std::string log = "Run 1 of 1\r\nOutput:\r\n\x1b[2J\x01\xff" "Render Statistics\r\nEnded: exit status 0, after 0.71 s\r\n\r\n";
  dir.Write("ORVALENT.LOG", log);
  plat::Form& f = OpenView();
  plat::Control& text1 = f["Text1"];
  EXPECT_EQ(Shown(), log);
  // The caret counts bytes and stands past the last one, which brings the end of the log into
  // view.
  EXPECT_EQ(text1.Caret(), log.size());
  EXPECT_EQ(f.Focused(), &text1);
  Press(look::Key::Up);
  Press(look::Key::PageUp);
  Press(look::Key::Home);
  ui.Send(look::Input::Pasted("pasted"));
  EXPECT_EQ(plat::TheDesktop().Active(), &f) << "moving keys and a paste stay in the view";
  EXPECT_EQ(Shown(), log) << "read only";
  // The bytes show as stand-ins: nothing of them reaches the terminal.
  look::Grid g = ui.Draw();
  // Keeps the loop from proving nothing: without it, a screen that had dropped the odd bytes
  // altogether would pass too.
  bool standIn = false;
  for (int r = 0; r < g.Rows(); ++r)
    for (int c = 0; c < g.Cols(); ++c) {
      char32_t ch = g.At(r, c).ch;
      EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << "a control character in the cells at " << r << "," << c;
      standIn = standIn || ch == look::kStandIn;
    }
  EXPECT_TRUE(standIn);
}

TEST_F(LastRun, ALogOfMegabytesOpensAtItsEndAndCtrlHomeShowsAllOfItFromItsStart) {
  std::string log;
  for (int i = 0; log.size() < 10u * 1024 * 1024; ++i) log += "fake povray output line " + std::to_string(i) + "\r\n";
  dir.Write("ORVALENT.LOG", log);
  plat::Form& f = OpenView();
  EXPECT_EQ(Notice(), "ORVALENT.LOG: its end; Ctrl+Home shows all of it.");
  // The end from its first whole line, after a line that says what is before it.
  std::string end = log.substr(log.size() - lastrun::kShownBytes);
  // The cut may fall inside a line, so everything up to the first line feed goes. The count in the
  // marker line below therefore includes that dropped piece.
  end = end.substr(end.find('\n') + 1);
  EXPECT_EQ(Shown(), "[... " + std::to_string(log.size() - end.size()) +
                         " bytes before this: Ctrl+Home shows them ...]\r\n" + end);
  EXPECT_EQ(f["Text1"].Caret(), Shown().size());
  // Ctrl+Home does two things here: it replaces the shortened text with the whole log, marker line
  // gone, and moves the caret to the start.
  ui.Send(look::Input::Press(look::Key::Home, false, true));
  EXPECT_EQ(Notice(), "ORVALENT.LOG");
  EXPECT_EQ(Shown(), log);
  EXPECT_EQ(f["Text1"].Caret(), 0u);
  // Again at the end, Ctrl+Home goes back to the start.
  Press(look::Key::End);
  ui.Send(look::Input::Press(look::Key::End, false, true));
  ui.Send(look::Input::Press(look::Key::Home, false, true));
  EXPECT_EQ(f["Text1"].Caret(), 0u);
  EXPECT_EQ(Shown(), log);
}

TEST_F(LastRun, BeyondTheLargestItTakesTheViewShowsTheLastBytesAndSaysSo) {
  // Lines of 100 bytes make the cut predictable. The last 67,108,864 bytes begin at offset 100,
  // the line ending at offset 199 is dropped as possibly partial, and so 200 bytes are reported as
  // left out.
  std::string log(lastrun::kLargestShown + 100, 'x');
  for (size_t i = 99; i < log.size(); i += 100) log[i] = '\n';
  dir.Write("ORVALENT.LOG", log);
  plat::Form& f = OpenView();
  ui.Send(look::Input::Press(look::Key::Home, false, true));
  EXPECT_EQ(Notice(), "ORVALENT.LOG: only its last 67,108,864 bytes are shown.");
  EXPECT_EQ(f["Text1"].Text().substr(0, 60), "[... 200 bytes before this: Ctrl+Home shows them ...]\r\nxxxxx");
}

TEST_F(LastRun, EscCloseOrATypingKeyLeavesItBackToThePanel) {
  for (look::Key key : {look::Key::Escape, look::Key::Enter, look::Key::Backspace, look::Key::Delete,
                        look::Key::Char}) {
    OpenView();
    // A character key needs a character to go with it, so it is typed instead of pressed.
    if (key == look::Key::Char) TypeKeys("q");
    else Press(key);
    EXPECT_FALSE(View().Loaded()) << static_cast<int>(key);
    EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  }
  OpenView();
  View()["Command1"].Click();
  EXPECT_FALSE(View().Loaded());
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  // A log that cannot be read says why.
  ASSERT_EQ(mkdir("ORVALENT.LOG", 0755), 0);
  // A directory under the log's name fails to read for root as well, which a permission bit would
  // not ensure.
  OpenView();
  EXPECT_EQ(Shown(), "ORVALENT.LOG could not be read: Not a regular file but a directory");
}

TEST_F(LastRun, ThePanelsKeysStandInItsBottomBorderAndNothingUnderIt) {
  const std::string border = "╚══════════════════════ F1 Help  F2 Last run  F3 Preview ══════════════════════╝";
  StartPanel();
  // The panel is 25 rows high, so on the default screen its border is the last row.
  EXPECT_EQ(ui.Draw().RowText(24), border);
  ui.size = {80, 30};  // the panel two rows down
  look::Grid tall = ui.Draw();
  EXPECT_EQ(tall.RowText(26), border);
  // The five spare rows are split into two above and three below, and they must be blank.
  for (int row : {0, 1, 27, 28, 29}) EXPECT_EQ(tall.RowText(row), std::string(80, ' ')) << row;
}

}  // namespace
