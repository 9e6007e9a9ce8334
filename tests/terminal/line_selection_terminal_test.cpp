// Selecting in one-line fields as a person does at a real terminal: Shift
// with Home and the arrows, Ctrl-A, and typing over what is selected.
#include <gtest/gtest.h>

#include <string>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

class LineSelectionTerminal : public TerminalTest {};

// Dis_Cmb's text starts at row 4, column 29; "Click Arrow" is 11 cells.
constexpr int kDisRow = 4, kDisCol = 29;

// With colours the selection is white on blue (true blue with 256 colours,
// ANSI blue with 8); without them it is in reverse video. Either way the cells after it are not.
TEST_F(LineSelectionTerminal, ShiftHomeSelectsAComboTextAndTypingReplacesItInEveryColourDepth) {
  for (const char* termName : {"tmux-256color", "xterm", "vt100"}) {
    SCOPED_TRACE(termName);
    term::TmuxSession& s = Launch("", dir.path(), 80, 25, termName);
    ASSERT_TRUE(s.WaitForText("About")) << s.Dump();
    bool colours = std::string(termName) != "vt100";
    int blue = std::string(termName) == "xterm" ? 4 : TrueColour(1);
    auto selected = [&](const term::TmuxSession& t, int col) {
      term::Cell c = t.CellAt(kDisRow, col);
      return colours ? c.bg == blue : c.reverse;
    };
    s.Keys("Tab Tab Tab Tab Tab Tab End S-Home");  // to Dis_Cmb, its text selected back from the end
    ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) {
      for (int col = kDisCol; col < kDisCol + 11; ++col)
        if (!selected(t, col)) return false;
      return true;
    })) << s.Dump();
    EXPECT_FALSE(selected(s, kDisCol + 11)) << s.Dump();
    EXPECT_EQ(s.Find("Click Arrow"), (term::Pos{kDisRow, kDisCol}));
    s.Type("VGA");
    ASSERT_TRUE(WaitForCells(kDisRow, kDisCol, "VGA ")) << s.Dump();
    EXPECT_FALSE(selected(s, kDisCol)) << s.Dump();
    EXPECT_EQ(s.CursorPos(), (term::Pos{kDisRow, kDisCol + 3}));

    s.Keys("S-Left S-Left BSpace");  // "GA" selected and taken away
    ASSERT_TRUE(WaitForCells(kDisRow, kDisCol, "V  ")) << s.Dump();
    s.Keys("Tab C-a");  // Pal_Cmb's "Click Arrow", all of it
    s.Type("8 bit");
    EXPECT_TRUE(WaitForCells(8, kDisCol, "8 bit ")) << s.Dump();
    EXPECT_EQ(s.Find("Click Arrow"), (term::Pos{12, kDisCol})) << "Res_Cmb's is the first left\n" << s.Dump();
    session_.reset();
  }
}

}  // namespace
