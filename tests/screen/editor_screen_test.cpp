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

TEST_F(EditorScreen, LinesBreakAtCrLfAndBareLineFeedsAndOddBytesShowAsStandIns) {
  OpenEditor("SCENE.POV", std::string());
  Text1().SetText("a\tb\nbad\xff\xc3(\r\nlone\rcr\x01\r\n\xe6\xbc\xa2 caf\xc3\xa9\r\n");
  Grid g = ui.Draw();
  EXPECT_EQ(CellsAt(g, kTextRow, kTextCol, 4), "a�b ");
  EXPECT_EQ(CellsAt(g, kTextRow + 1, kTextCol, 7), "bad��( ");
  EXPECT_EQ(CellsAt(g, kTextRow + 2, kTextCol, 9), "lone�cr� ");
  EXPECT_EQ(CellsAt(g, kTextRow + 3, kTextCol, 7), "� café ") << "a wide character takes one stand-in cell";
  EXPECT_EQ(CellsAt(g, kTextRow + 4, kTextCol, 3), "   ") << "a last line end starts an empty line";
  EXPECT_EQ(CellsAt(g, 7, 1, 1), "┌") << "nothing spills over the border";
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
  EXPECT_EQ(g.At(5, 33).fore, 0) << "in its caption alone: its frame stays";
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
