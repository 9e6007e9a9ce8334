/*
 * Draws the panel's form into a grid of character cells and compares text, fore and back colours
 * with fixed positions. A test starts the panel with StartPanel, may move its scroll bars, and
 * only then takes a Grid from ui.Draw(). The grid is a picture of that moment, so a change to the
 * form shows only in a grid drawn after it. Positions are for the design size, 25 rows by 80
 * columns, and count from 0.
 */
#include <gtest/gtest.h>

#include "platform/screen/grid.h"
#include "support/grid_cells.h"
#include "support/panel_fixture.h"

namespace {

using testing_support::PanelTest;

class Ray1Layout : public PanelTest {};

using testing_support::CellsAt;
using testing_support::ExpectCells;

TEST_F(Ray1Layout, EveryControlAtItsCellsInItsColours) {
  StartPanel();
  look::Grid g = ui.Draw();
  // A run is its row, its column, the text from there on, then the fore and the back colour. For a
  // framed control the run is one row of its box: the top edge for Incl_Txt, the middle row with
  // the caption for a button.
  struct Expect { const char* control; testing_support::CellRun cells; };
  // Screen cells: the form's border is row 0 and column 0.
  const Expect expected[] = {
      {"Label1", {2, 1, ">>>  Library Paths   <<<", 0, 14}},
      {"Label2", {4, 1, "Incl: ", 0, 7}},
      {"Label3", {7, 1, "Image:", 0, 7}},
      {"Incl_Txt", {3, 7, "┌────────────────┐", 15, 1}},  // the first focus: its frame white on blue
      {"Img_Txt", {6, 7, "┌────────────────┐", 0, 7}},
      {"Label4", {13, 1, ">>>    Work File     <<<", 0, 14}},
      {"Label5", {15, 1, "File:", 0, 7}},
      {"File_Txt", {14, 6, "┌─────────────┐", 0, 7}},
      {"B_Fil_Cmd", {15, 21, "│Br│", 0, 9}},
      {"B_Path_Cmd", {10, 9, "│ Browse  │", 0, 9}},
      {"Ex_Cmd", {22, 33, "│   Exit   │", 0, 2}},
      {"Dis_Cmb", {4, 29, "Click Arrow       ", 0, 15}},
      {"Label6", {2, 29, ">> Display Card << ", 0, 14}},
      {"Pal_Cmb", {8, 29, "Click Arrow       ", 0, 15}},
      {"Label7", {6, 29, ">>   Pallette   << ", 0, 14}},
      {"Res_Cmb", {12, 29, "Click Arrow       ", 0, 15}},
      {"Label8", {10, 29, ">>  Resolution  << ", 0, 14}},
      {"For_Cmb", {16, 29, "Click Arrow       ", 0, 15}},
      {"Label9", {14, 29, ">>  File Format << ", 0, 14}},
      {"Label10", {2, 53, ">  Trace Options  <", 0, 14}},
      {"Dis_Tr_Chk", {4, 53, "[ ] Display Trace    ", 0, 7}},
      {"Verb_Chk", {5, 53, "[ ] Verbose On       ", 0, 7}},
      {"Pr_Ex_Chk", {6, 53, "[ ] Prompt prior exit", 0, 7}},
      {"En_Ex_Chk", {7, 53, "[ ] Early Exit On    ", 0, 7}},
      {"Con_Tr_Chk", {8, 53, "[ ] Continue Trace   ", 0, 7}},
      {"Buf_Chk", {9, 53, "[ ] Save Buffer On   ", 0, 7}},
      {"Qual_Scroll", {11, 61, "█", 0, 7}},
      {"Aa_Scl", {14, 61, "█", 0, 7}},
      {"Qual_Txt", {11, 74, "│0  │", 0, 7}},
      {"Aa_Txt", {14, 74, "│0.0│", 0, 7}},
      {"Label11", {11, 52, "Quality", 0, 14}},
      {"Label12", {14, 52, "Anti-Al", 0, 14}},
      {"Tr_Cmd", {22, 18, "│  TRACE   │", 0, 2}},
      {"Wr_Cfg_Cmd", {22, 3, "│Write .CFG│", 0, 2}},
      {"Label13", {18, 14, "Trace", 0, 11}},
      {"Tr_Cmplt_Lbl", {18, 19, " 0 ", 4, 11}},
      {"Label14", {18, 3, "MESSAGE: ", 0, 6}},
      {"Label15", {18, 22, "Complete. ", 0, 11}},
      {"Start_End_Chk", {17, 54, "[ ] Set Start/End Lines", 0, 7}},
      {"End_Line_Txt", {19, 71, "│     │", 0, 7}},
      {"St_Line_Txt", {19, 58, "│     │", 0, 7}},
      {"Label16", {19, 54, "St: ", 0, 14}},
      {"Label17", {19, 67, "End:", 0, 14}},
      {"Help_Cmd", {22, 58, "│ Help │", 0, 6}},
      {"About_Cmd", {22, 69, "│ About │", 0, 6}},
      {"Slurm_Lbl", {19, 3, "                                                   ", 0, 7}},  // blank without --slurm
      {"Slurm_Keys_Lbl", {20, 3, "                                                   ", 0, 7}},
  };
  // The names in the table serve only as labels in a failure, so this count is what catches a
  // control added to the form without a row here. It asserts before the loop.
  ASSERT_EQ(std::size(expected), panel::Ray1().Controls().size());
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.control);
    ExpectCells(g, e.cells);
  }
  // The scroll bars' tracks beside their thumbs, in a grey of their own.
  ExpectCells(g, {11, 62, "░░░░░░░░░", 8, 7});
  // The track is as long as the bar has further values: 9 cells after the Quality thumb for 0 to
  // 9, and 10 here, which is why this bar's right arrow stands one column further right, at 72 and
  // not 71.
  ExpectCells(g, {14, 62, "░░░░░░░░░░", 8, 7});
  // Four labels have to read as one sentence. Label14 ends at column 11, Label13 starts at 14, the
  // count fills 19 to 21 and Label15 follows at 22, so a label moved by one cell breaks the line
  // even if its own text is right.
  EXPECT_EQ(CellsAt(g, 18, 0, 31), "║  MESSAGE:   Trace 0 Complete.");
  EXPECT_EQ(CellsAt(g, 11, 60, 1) + CellsAt(g, 11, 71, 1), "◄►");
  EXPECT_EQ(CellsAt(g, 14, 60, 1) + CellsAt(g, 14, 72, 1), "◄►");
}

TEST_F(Ray1Layout, TitleCentredOnTheActiveTitleBarAndDoubleBorder) {
  StartPanel();
  look::Grid g = ui.Draw();
  // The title has 12 characters, so its first column is (80 - 12) / 2 = 34. The loop below checks
  // that the bar's colours reach both corners and not just the cells behind the title.
  EXPECT_EQ(CellsAt(g, 0, 34, 12), "ORVALENT 1.2");
  for (int col : {0, 20, 34, 45, 79}) {
    EXPECT_EQ(g.At(0, col).back, 5) << col;
    EXPECT_EQ(g.At(0, col).fore, 15) << col;
  }
  EXPECT_EQ(CellsAt(g, 0, 0, 1), "╔");
  EXPECT_EQ(CellsAt(g, 24, 0, 3), "╚══");
  EXPECT_EQ(CellsAt(g, 24, 79, 1), "╝");
  EXPECT_EQ(CellsAt(g, 12, 79, 1), "║");
}

// The frame of Incl_Txt has its corner at row 3, column 7, so the first cell inside it is row 4,
// column 8.
TEST_F(Ray1Layout, CursorStandsInTheFocusedIncludeBox) {
  StartPanel();
  look::Grid g = ui.Draw();
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(g.cursor.row, 4);
  EXPECT_EQ(g.cursor.col, 8);
}

TEST_F(Ray1Layout, LongPathShowsItsEndAndNonUtf8AsStandIns) {
  // Written before StartPanel, because the paths must be there when the panel starts. The blank
  // after each path ends the hex escape too, so \xfe stays one byte.
  dir.Write("POVRAY.DEF", "+l/very/long/include/directory \r\n+l/img/\xff\xfe \r\n");
  StartPanel();
  look::Grid g = ui.Draw();
  // The path has 28 characters and the last 15 are shown from the box's first inner cell; the 13
  // of "/very/long/in" are scrolled out to the left.
  EXPECT_EQ(CellsAt(g, 4, 8, 15), "clude/directory");
  EXPECT_EQ(CellsAt(g, 7, 8, 7), "/img/\uFFFD\uFFFD");
}

// The thumb stands at column 61 plus the value: 9 puts it at 70, right before the arrow, and 5
// puts it at 66 with five track cells on either side. The text boxes beside the bars must follow
// from the scrolling alone; Aa_Txt shows tenths, so 5 reads ".5".
TEST_F(Ray1Layout, ScrollThumbFollowsTheValue) {
  StartPanel();
  Ray1("Qual_Scroll").ScrollTo(9);
  Ray1("Aa_Scl").ScrollTo(5);
  look::Grid g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 11, 60, 12), "◄░░░░░░░░░█►");
  EXPECT_EQ(CellsAt(g, 14, 60, 13), "◄░░░░░█░░░░░►");
  EXPECT_EQ(CellsAt(g, 11, 74, 5), "│ 9 │");
  EXPECT_EQ(CellsAt(g, 14, 74, 5), "│ .5│");
}

}  // namespace
