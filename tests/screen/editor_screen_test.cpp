#include <gtest/gtest.h>

#include "support/editor_fixture.h"
#include "support/grid_cells.h"

namespace {

using look::Grid;
using look::Key;
using look::Mouse;
using testing_support::CellsAt;
using testing_support::EditorTest;

// Text1 stands at screen rows 7-23, columns 1-77: its text in rows 8-21,
// columns 2-75; the vertical bar in column 76, the horizontal one in row 22.
constexpr int kTextRow = 8, kTextCol = 2, kVBarCol = 76, kHBarRow = 22;

class EditorScreen : public EditorTest {
 protected:
  static bool Selected(const Grid& g, int row, int col) {
    return g.At(row, col).back == 1 && g.At(row, col).fore == 15;
  }
};

TEST_F(EditorScreen, TheFormWithItsNameButtonsAndText) {
  OpenEditor("SCENE.POV", std::string("camera{}\r\n"));
  Grid g = ui.Draw();
  EXPECT_EQ(g.RowText(2),
            "╔═════════════════════════════════ SCENE.POV ═════════════════════════════════╗ ");
  EXPECT_EQ(g.At(2, 40).back, plat::TheDesktop().colours[plat::kTitleBack]) << "the active title bar";
  EXPECT_EQ(g.RowText(5),
            "║│SAVE FILE│ │ RENAME │    │CUT│ │COPY│ │PASTE│ │CANCEL│  │Return to Control│ ║ ");
  EXPECT_EQ(g.At(5, 60).back, 12);
  EXPECT_EQ(g.At(5, 3).back, 3);
  EXPECT_EQ(CellsAt(g, 7, 1, 2), "┌─");
  EXPECT_EQ(CellsAt(g, 23, 77, 1), "┘");
  EXPECT_EQ(CellsAt(g, kTextRow, kTextCol, 9), "camera{} ");
  EXPECT_EQ(g.At(kTextRow, kTextCol).back, 6);
  EXPECT_EQ(g.At(kTextRow, kTextCol).fore, 0);
  EXPECT_EQ(CellsAt(g, kTextRow, kVBarCol, 1) + CellsAt(g, 21, kVBarCol, 1), "▲▼");
  EXPECT_EQ(CellsAt(g, kHBarRow, kTextCol, 1) + CellsAt(g, kHBarRow, 75, 1), "◄►");
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(g.cursor.row, kTextRow);
  EXPECT_EQ(g.cursor.col, kTextCol);
}

TEST_F(EditorScreen, CharactersTakeTheirCellsTabsReachTheNextStopOddBytesShowStandIns) {
  struct Case { const char* what; std::string line, shown; int endCell; };
  const Case cases[] = {
      {"a tab at the start", "\tx", "        x", 9},
      {"a tab after three", "abc\tx", "abc     x", 9},
      {"a tab at the stop's last cell", "abcdefg\tx", "abcdefg x", 9},
      {"a tab at a stop", "abcdefgh\tx", "abcdefgh        x", 17},
      {"two tabs", "\t\tx", "                x", 17},
      {"wide characters take two cells", "\xe6\x97\xa5\xe6\x9c\xac|", "\xe6\x97\xa5\xe6\x9c\xac|", 5},
      {"a combining character stays on its base", "e\xcc\x81x", "e\xcc\x81x", 2},
      {"a combining character with no base", "\xcc\x81x", "\xef\xbf\xbdx", 2},
      {"bytes that are no UTF-8", "bad\xff\xc3(", "bad\xef\xbf\xbd\xef\xbf\xbd(", 6},
      {"control characters and a lone CR", "cr\x01\rx", "cr\xef\xbf\xbd\xef\xbf\xbdx", 5},
  };
  OpenEditor("SCENE.POV", std::string());
  for (const Case& c : cases) {
    Text1().SetText(c.line + "\r\nnext\r\n");
    Send(Key::End);
    Grid g = ui.Draw();
    EXPECT_EQ(plat::TrimRight(CellsAt(g, kTextRow, kTextCol, 20)), c.shown) << c.what;
    EXPECT_EQ(g.cursor.col, kTextCol + c.endCell) << c.what << ": the caret after End";
    EXPECT_EQ(CellsAt(g, kTextRow + 1, kTextCol, 5), "next ") << c.what;
  }
  Text1().SetText("\xe6\x97\xa5x");
  Grid g = ui.Draw();
  EXPECT_EQ(g.At(kTextRow, kTextCol + 1).part, look::Cell::WideRight);
  Send(Key::Right);
  EXPECT_EQ(ui.Draw().cursor.col, kTextCol + 2) << "the caret steps over a wide character at once";
  Text1().SetText("a\tb\nlf\r\n");
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, kTextRow, kTextCol, 10), "a       b ") << "a bare line feed ends a line";
  EXPECT_EQ(CellsAt(g, kTextRow + 1, kTextCol, 3), "lf ");
}

TEST_F(EditorScreen, TheViewScrollsInCellsAndClicksLandOnTheCellsCharacter) {
  std::string e100;
  for (int k = 0; k < 100; ++k) e100 += "\xc3\xa9";
  OpenEditor("SCENE.POV", e100 + "\r\n\tx\xe6\x97\xa5y\r\n");
  Send(Key::End);
  Grid g = ui.Draw();
  EXPECT_EQ(g.cursor.col, 75) << "100 cells: the view is scrolled by 27";
  EXPECT_EQ(CellsAt(g, kTextRow, kTextCol, 2), "\xc3\xa9\xc3\xa9") << "no empty area";
  EXPECT_EQ(CellsAt(g, kHBarRow, 74, 1), "\xe2\x96\x88") << "the thumb at the end of its track";
  Send(Key::Down);
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, kTextRow + 1, kTextCol + 7, 5), " x\xe6\x97\xa5y") << "the short line from its start";
  EXPECT_EQ(g.cursor.col, kTextCol + 12) << "the caret in view, after the line's end";
  Click(kTextRow + 1, kTextCol + 3);
  EXPECT_EQ(Text1().Caret(), 202u) << "a cell of a tab: before the tab";
  Click(kTextRow + 1, kTextCol + 10);
  EXPECT_EQ(Text1().Caret(), 204u) << "the right half of a wide character: before it";
}

TEST_F(EditorScreen, TheSelectionStaysMarkedWhileAButtonHasTheFocus) {
  OpenEditor("SCENE.POV", std::string("camera{}\r\nsphere{}\r\n"));
  Select(6, 6);  // "{}", the line end and "sp"
  workfiles::Filexxx().SetFocus(workfiles::Filexxx()["Command2"]);
  Grid g = ui.Draw();
  EXPECT_FALSE(Selected(g, kTextRow, kTextCol + 5));
  EXPECT_TRUE(Selected(g, kTextRow, kTextCol + 6));
  EXPECT_TRUE(Selected(g, kTextRow, kTextCol + 7));
  EXPECT_TRUE(Selected(g, kTextRow, kTextCol + 8)) << "the line end shows as one marked cell";
  EXPECT_FALSE(Selected(g, kTextRow, kTextCol + 9));
  EXPECT_TRUE(Selected(g, kTextRow + 1, kTextCol + 1));
  EXPECT_FALSE(Selected(g, kTextRow + 1, kTextCol + 2));
  EXPECT_EQ(g.At(5, 34).fore, 15) << "COPY is drawn focused";
  EXPECT_EQ(g.At(5, 34).back, 0);
  EXPECT_EQ(g.At(5, 33).fore, 0) << "in its caption row alone: its frame stays";
  EXPECT_EQ(g.At(5, 33).back, 7);
}

// A selected character that the view cuts is marked in its shown cells
// only: never on the next character, the scroll bar or the frames.
TEST_F(EditorScreen, ASelectionCutByTheViewsEdgesStaysInsideTheText) {
  OpenEditor("SCENE.POV", std::string(72, 'x') + "\tY\r\na\xe6\x97\xa5" + std::string(100, 'b') + "\r\n");
  Send(Key::End);
  Send(Key::Home, true);  // the first line, the view at its start: the tab at the right edge
  // With a button focused the text's frame is plain: only the selection marks cells.
  workfiles::Filexxx().SetFocus(workfiles::Filexxx()["Command1"]);
  Grid g = ui.Draw();
  EXPECT_TRUE(g.At(kTextRow, kVBarCol - 1).standout);
  for (int col = kVBarCol; col < 80; ++col) EXPECT_FALSE(g.At(kTextRow, col).standout) << col;
  Select(74, 4);  // the wide character, its right half at the left edge
  Text1().Lines().view = {0, 2, false};
  g = ui.Draw();
  EXPECT_TRUE(g.At(kTextRow + 1, kTextCol).standout);
  EXPECT_FALSE(g.At(kTextRow + 1, kTextCol + 1).standout) << "the b after it";
  EXPECT_FALSE(g.At(kTextRow + 1, kTextCol - 1).standout) << "the box's frame";
}

TEST_F(EditorScreen, TheViewFollowsTheCaretAndTheThumbsShowWhere) {
  std::string file;
  for (int k = 0; k < 40; ++k) file += "line " + std::to_string(k) + "\r\n";
  file += std::string(200, 'w') + "<\r\n";
  OpenEditor("SCENE.POV", file);
  for (int k = 0; k < 40; ++k) Send(Key::Down);
  Send(Key::End);
  Grid g = ui.Draw();
  EXPECT_EQ(g.cursor.row, 21) << "the caret's line is the last row shown";
  EXPECT_EQ(g.cursor.col, 75);
  EXPECT_EQ(CellsAt(g, 21, 73, 3), "w< ");
  EXPECT_EQ(CellsAt(g, 20, kTextCol, 1), " ") << "the line above is shorter than where the view begins";
  EXPECT_EQ(CellsAt(g, 20, kVBarCol, 1), "█") << "the vertical thumb at the end of its track";
  EXPECT_EQ(CellsAt(g, kHBarRow, 74, 1), "█");
  Send(Key::Home);
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 21, kTextCol, 2), "ww");
  EXPECT_EQ(g.cursor.col, kTextCol);
  EXPECT_EQ(CellsAt(g, 8, kTextCol, 7), "line 27");
}

}  // namespace
