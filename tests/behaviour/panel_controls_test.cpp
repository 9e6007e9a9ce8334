/*
 * Drives the panel's controls and checks how they answer. Each panel test loads the form with
 * StartPanel, scrolls, types into or clicks controls that Ray1 finds by name, then reads back
 * their text, value or list index. Answers to message boxes are queued on ui before the action
 * that opens the box, and ui records boxes and beeps for the checks afterwards. The last test
 * calls Show_Msg directly, without loading the form.
 */
#include <gtest/gtest.h>

#include "support/panel_fixture.h"

namespace {

using testing_support::PanelTest;

class Panel : public PanelTest {};

TEST_F(Panel, ScrollBarsShowTheirValueAsText) {
  StartPanel();
  const char* aa[] = {" 0", " .1", " .2", " .3", " .4", " .5", " .6", " .7", " .8", " .9", " 1"};
  // Each step goes to a value other than the one before, since a bar left where it stands raises
  // no change. The bar starts at 0, so 0 is tried after 10; as the first step it would leave the
  // opening "0.0" instead of giving " 0".
  for (int v : {3, 10, 0, 1, 9, 2, 4, 5, 6, 7, 8}) {
    Ray1("Aa_Scl").ScrollTo(v);
    EXPECT_EQ(Ray1("Aa_Txt").Text(), aa[v]) << v;
  }
  for (int v : {9, 0, 5}) {
    Ray1("Qual_Scroll").ScrollTo(v);
    EXPECT_EQ(Ray1("Qual_Txt").Text(), " " + std::to_string(v));
  }
}

TEST_F(Panel, ScrollBarRaisesChangeOnlyWhenItsValueChanges) {
  StartPanel();
  Ray1("Aa_Scl").ScrollBy(-1);  // already at its left end
  EXPECT_EQ(Ray1("Aa_Txt").Text(), "0.0");
  Ray1("Qual_Scroll").ScrollTo(0);
  EXPECT_EQ(Ray1("Qual_Txt").Text(), "0");
  Ray1("Qual_Scroll").ScrollTo(9);
  // Foreign text marks the box: a change raised at the right end would show by replacing it with "
  // 9".
  Ray1("Qual_Txt").SetText("typed");
  Ray1("Qual_Scroll").ScrollBy(1);  // past its right end
  EXPECT_EQ(Ray1("Qual_Txt").Text(), "typed");
  EXPECT_EQ(Ray1("Qual_Scroll").Value(), 9);
}

TEST_F(Panel, TypingIntoTheValueBoxesLeavesTheScrollBars) {
  StartPanel();
  // Caret 3 is behind the last character of "0.0", so the 5 gives "0.05"; at 2 it would give
  // "0.50".
  Ray1("Aa_Txt").SetCaret(3);
  Ray1("Aa_Txt").Type("5");
  EXPECT_EQ(Ray1("Aa_Txt").Text(), "0.05");
  EXPECT_EQ(Ray1("Aa_Scl").Value(), 0);
}

TEST_F(Panel, TabOrderFollowsTheTabIndexFromIncludeBox) {
  plat::Form& f = StartPanel();
  const std::vector<std::string> expected = {
      "Incl_Txt",   "Img_Txt",     "File_Txt",   "B_Fil_Cmd",   "B_Path_Cmd", "Ex_Cmd",
      "Dis_Cmb",    "Pal_Cmb",     "Res_Cmb",    "For_Cmb",     "Dis_Tr_Chk", "Verb_Chk",
      "Pr_Ex_Chk",  "En_Ex_Chk",   "Con_Tr_Chk", "Buf_Chk",     "Aa_Scl",     "Qual_Txt",
      "Aa_Txt",     "Qual_Scroll", "Tr_Cmd",     "Wr_Cfg_Cmd",  "Start_End_Chk",
      "End_Line_Txt", "St_Line_Txt", "Help_Cmd", "About_Cmd",   "Incl_Txt"};
  // The expected list holds 27 controls and then the first again, so the starting focus and 27
  // forward steps fill it and prove the wrap.
  std::vector<std::string> seen = {f.Focused()->name()};
  for (size_t i = 1; i < expected.size(); ++i) {
    f.FocusNext(false);
    seen.push_back(f.Focused()->name());
  }
  EXPECT_EQ(seen, expected);
  f.FocusNext(true);
  EXPECT_EQ(f.Focused()->name(), "About_Cmd");
}

TEST_F(Panel, ChoosingPutsTheItemIntoTheTextAndTypingMatchesItems) {
  StartPanel();
  plat::Control& res = Ray1("Res_Cmb");
  res.Choose(2);
  EXPECT_EQ(res.Text(), "+w320 +h200   ");
  EXPECT_EQ(res.ListIndex(), 2);
  // The item's three trailing blanks are part of it: with one gone the text matches no item and
  // the index falls to -1, and typing it back selects item 2 again.
  res.Backspace();
  EXPECT_EQ(res.ListIndex(), -1);
  res.Type(" ");
  EXPECT_EQ(res.ListIndex(), 2);
  res.SetCaret(0);
  res.Type("x");
  EXPECT_EQ(res.Text(), "x+w320 +h200   ");
  EXPECT_EQ(res.ListIndex(), -1);
}

TEST_F(Panel, HelpShowsItsSixteenLinesWithoutABeep) {
  StartPanel();
  ui.Answer(plat::kResultOk);
  Ray1("Help_Cmd").Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  const headless::BoxRecord& box = ui.boxes[0];
  EXPECT_EQ(box.title, "Orvalent Help");
  EXPECT_EQ(box.style, 0);
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_EQ(box.text,
            "To Set...                      Action\r\n"
            "---------                      ------\r\n"
            "Library Paths        Click blue 'Browse' button.\r\n"
            "Work File(s)         Click blue 'Br' button.\r\n"
            "Video Options        Click on down arrow,\r\n"
            "                     then click on setting.\r\n"
            "Trace Options        Click check box to toggle,\r\n"
            "                     or click on scroll bar arrows.\r\n"
            "\r\n"
            "To Activate...                 Action\r\n"
            "--------------                 ------\r\n"
            "Write .CFG           Choose video/trace options,\r\n"
            "                     then click on 'Write .CFG'\r\n"
            "TRACE                Choose all settings,\r\n"
            "                     then click on 'TRACE'.\r\n"
            "Exit                 Click on 'Exit'.");
}

TEST_F(Panel, ExitEndsTheProgramWithoutAQuestion) {
  StartPanel();
  // Written after the load, so that the exit is what this checks.
  dir.Write("ORVALENT.CFG", "untouched");
  Ray1("Ex_Cmd").Click();
  EXPECT_TRUE(plat::TheDesktop().ended);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), "untouched");
}

TEST_F(Panel, ShowMsgBeepsOnceBeforeTheBoxAndReturnsTheButton) {
  // Answers are used up in the order queued: Cancel comes back as 2, then OK as 1.
  ui.Answer(plat::kResultCancel);
  ui.Answer(plat::kResultOk);
  EXPECT_EQ(RAY::Show_Msg("File already exists! Overwrite?", 257, "WARNING"), 2);
  EXPECT_EQ(RAY::Show_Msg("again", 257, "WARNING"), 1);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].beeped, true);
  EXPECT_EQ(ui.boxes[1].beeped, true);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"File already exists! Overwrite?", 257, "WARNING", true}));
}

}  // namespace
