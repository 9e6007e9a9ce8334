/*
 * Runs the program in a tmux session and checks the About box by the text and colours found at
 * given screen cells. Each test opens the box by click or keys and waits for its title to appear
 * or go before reading on, since the screen changes some time after the input.
 */
#include <gtest/gtest.h>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

class AboutTerminal : public TerminalTest {
 protected:
  bool BoxShown() const { return session_->Find("About Orvalent 1.2").has_value(); }
  bool WaitForBox(bool shown) const {
    return session_->WaitFor([&](const term::TmuxSession&) { return BoxShown() == shown; });
  }
};

// tmux reads colours back as the terminal's palette: the box's cyan is 6,
// blue 4, yellow 11, green 2, light grey 7.
TEST_F(AboutTerminal, CentredOverThePanelOn80x25AndClosedByOk) {
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(22, 72));  // About
  ASSERT_TRUE(WaitForBox(true)) << s.Dump();
  // The two corners put the box on rows 5 to 19 and columns 8 to 70, 15 by 63 cells: 5 rows stay
  // free above and below, 8 columns on the left and 9 on the right.
  EXPECT_EQ(s.CellAt(5, 8).ch, "┌") << s.Dump();
  EXPECT_EQ(s.CellAt(19, 70).ch, "┘");
  EXPECT_EQ(s.Find("About Orvalent 1.2"), (term::Pos{5, 30}));
  EXPECT_EQ(s.Find("Version 1.2 - 4/7/93"), (term::Pos{13, 27}));
  EXPECT_EQ(s.CellAt(13, 28).fg, TrueColour(1));
  EXPECT_EQ(s.CellAt(13, 28).bg, TrueColour(3));
  auto credit = s.Find("Orvalent, designed in C++ with ncurses");
  ASSERT_TRUE(credit);
  EXPECT_EQ(credit->row, 7);
  EXPECT_EQ(s.CellAt(7, 9).bg, TrueColour(7)) << "the first credit line fills its 61 cells";
  EXPECT_EQ(s.CellAt(7, 69).bg, TrueColour(7));
  EXPECT_EQ(s.CellAt(9, 18).bg, TrueColour(2));
  EXPECT_EQ(s.CellAt(11, 20).bg, TrueColour(14));
  EXPECT_EQ(s.Find("OK"), (term::Pos{17, 38}));
  EXPECT_EQ(s.Find("ORVALENT 1.2"), (term::Pos{0, 34})) << "the panel stays drawn beneath";
  EXPECT_EQ(s.Find("Exit"), (term::Pos{22, 37}));

  ASSERT_TRUE(s.Click(17, 39));  // OK
  ASSERT_TRUE(WaitForBox(false)) << s.Dump();
  EXPECT_TRUE(s.Find(">>>  Library Paths   <<<"));
  EXPECT_EQ(s.CellAt(0, 3).bg, TrueColour(5)) << "the panel is the active form again";
}

TEST_F(AboutTerminal, CentredOn80x50ByKeys) {
  term::TmuxSession& s = StartPanel(80, 50);
  s.Keys("BTab Enter");  // About is last in the tab order
  ASSERT_TRUE(WaitForBox(true)) << s.Dump();
  // The same 15 rows leave 35 free here: 18 above the box and 17 below.
  EXPECT_EQ(s.Find("About Orvalent 1.2"), (term::Pos{18, 30})) << s.Dump();
  s.Keys("Enter");
  EXPECT_TRUE(WaitForBox(false)) << s.Dump();
}

TEST_F(AboutTerminal, ThePanelBeneathTakesAClickAndAboutBringsTheBoxBack) {
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(22, 72));
  ASSERT_TRUE(WaitForBox(true)) << s.Dump();
  // Column 54 is within the box's width, but row 4 is the one just above its top edge, so the
  // click reaches the panel.
  ASSERT_TRUE(s.Click(4, 54));  // Display Trace, beside the box
  ASSERT_TRUE(s.WaitForText("[X] Display Trace")) << s.Dump();
  EXPECT_TRUE(WaitForBox(false)) << "the whole-screen panel is in front now\n" << s.Dump();
  ASSERT_TRUE(s.Click(22, 72));
  EXPECT_TRUE(WaitForBox(true)) << s.Dump();
  EXPECT_TRUE(s.Find("[X] Display Trace"));
}

}  // namespace
