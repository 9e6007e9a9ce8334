/*
 * Checks where forms and message boxes stand when the terminal is not the 80x25 they are laid out
 * for. A test sets ui.size first and then either asks for a rectangle or draws a grid, since both
 * follow the size in force at that moment. Whole screens are compared by drawing the same form at
 * two sizes and matching the blocks of text, shifted by the margin. The last test checks the key
 * hints in the bottom borders at the design size.
 */
#include <gtest/gtest.h>

#include <string>

#include "about/info.h"
#include "lastrun/lastrun.h"
#include "libpaths/dirpath.h"
#include "platform/screen/geometry.h"
#include "platform/screen/message_box.h"
#include "support/editor_fixture.h"
#include "support/grid_cells.h"
#include "workfiles/filepath.h"

namespace {

using look::Grid;
using look::Rect;
using testing_support::CellsAt;
using testing_support::EditorTest;
using testing_support::ExpectCells;

// Gives a rectangle as text, such as "7,20 25x80", so that a failed comparison prints both places
// in numbers.
std::string Where(const Rect& r) {
  return std::to_string(r.row) + "," + std::to_string(r.col) + " " + std::to_string(r.height) + "x" +
         std::to_string(r.width);
}

class ScreenSizes : public EditorTest {
 protected:
  // The rows of a grid from `from` on, as many as `rows`, each cut to `cols` cells from `col`.
  static std::vector<std::string> Block(const Grid& g, int from, int col, int rows, int cols) {
    // Keeps the text only. Colours at a shifted place are checked with ExpectCells.
    std::vector<std::string> block;
    for (int r = from; r < from + rows; ++r) block.push_back(CellsAt(g, r, col, static_cast<size_t>(cols)));
    return block;
  }
  std::string BlankRow(int cols) const { return std::string(static_cast<size_t>(cols), ' '); }
};

TEST_F(ScreenSizes, FormsStandOnTheDesktopMovedUpWhereTheyWouldPassTheBottom) {
  // A larger screen adds half its spare rows and columns, rounded down: at 120x40 that is 7 and
  // 20, so Dirpath goes from 3,3 to 10,23. On 24 rows the editor would run from row 2 past the
  // bottom, 2 + 23 = 25, and moves up to row 1. Ray1 is itself 25 rows high and stays at row 0.
  struct Case {
    plat::ScreenSize screen;
    plat::Form& form;
    Rect where;
  } cases[] = {
      {{80, 25}, panel::Ray1(), {0, 0, 25, 80}},
      {{80, 25}, workfiles::Filexxx(), {2, 0, 23, 79}},
      {{80, 25}, libpaths::Dirpath(), {3, 3, 18, 74}},
      {{80, 24}, panel::Ray1(), {0, 0, 25, 80}},  // its bottom border falls off
      {{80, 24}, workfiles::Filexxx(), {1, 0, 23, 79}},
      {{80, 24}, workfiles::Filepath(), {2, 9, 20, 63}},
      {{80, 24}, libpaths::Dirpath(), {3, 3, 18, 74}},
      {{80, 24}, lastrun::Lastrun(), {1, 0, 23, 80}},
      {{120, 40}, panel::Ray1(), {7, 20, 25, 80}},
      {{120, 40}, workfiles::Filexxx(), {9, 20, 23, 79}},
      {{120, 40}, libpaths::Dirpath(), {10, 23, 18, 74}},
      {{81, 26}, panel::Ray1(), {0, 0, 25, 80}},  // an odd cell of margin goes below and right
      {{83, 28}, workfiles::Filepath(), {3, 10, 20, 63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form.name() + " at " + std::to_string(c.screen.cols) + "x" + std::to_string(c.screen.rows));
    ui.size = c.screen;
    EXPECT_EQ(Where(look::FormRect(c.form)), Where(c.where));
  }
}

TEST_F(ScreenSizes, At80x24ThePanelLosesOnlyItsBottomBorderAndTheEditorMovesUpWhole) {
  StartPanel();
  Grid full = ui.Draw();
  ui.size = {80, 24};
  Grid low = ui.Draw();
  // The panel cannot move up, so its first 24 rows have to be the same and only row 24 is lost.
  EXPECT_EQ(Block(low, 0, 0, 24, 80), Block(full, 0, 0, 24, 80));
  EXPECT_EQ(low.RowText(23), "║  └──────────┘   └──────────┘   └──────────┘             └──────┘   └───────┘ ║");

  ui.size = {80, 25};
  panel::Ray1().Unload();  // as Edit on the work files form leaves it
  OpenEditor("SCENE.POV", std::string("camera{}\r\n"));
  full = ui.Draw();
  ui.size = {80, 24};
  low = ui.Draw();
  EXPECT_EQ(low.RowText(0), BlankRow(80));
  // The editor starts at row 2 on 25 rows and at row 1 on 24, so the same 23 rows are compared one
  // row apart.
  EXPECT_EQ(Block(low, 1, 0, 23, 80), Block(full, 2, 0, 23, 80));
  // A click lands where the cells now are: the text's first line is row 7.
  Click(7, 5);
  // Text starts at column 2, so a click on column 5 puts the caret before the character at offset
  // 3.
  EXPECT_EQ(Text1().Caret(), 3u);
}

TEST_F(ScreenSizes, At120x40TheDesktopStandsCentredAndClicksMeetItsControls) {
  StartPanel();
  Grid design = ui.Draw();
  ui.size = {120, 40};
  Grid wide = ui.Draw();
  EXPECT_EQ(Block(wide, 7, 20, 25, 80), Block(design, 0, 0, 25, 80));
  // Rows 6 and 32 are the ones right above and below the panel, which fills 7 to 31; 0 and 39 are
  // the screen's edges.
  for (int row : {0, 6, 32, 39}) EXPECT_EQ(wide.RowText(row), BlankRow(120)) << row;
  EXPECT_EQ(CellsAt(wide, 20, 0, 20), BlankRow(20));
  EXPECT_EQ(CellsAt(wide, 20, 100, 20), BlankRow(20));
  ExpectCells(wide, {7, 53, " ORVALENT 1.2 ", 15, 5});
  // Help, at the panel's cells moved with it; F1 shows the same box.
  ui.Answer(plat::kResultOk);
  // Help's caption is on row 22 of the panel and its box starts at column 58, so column 61 is
  // inside it. Each box needs its answer queued before the input that opens it.
  Click(7 + 22, 20 + 61);
  ui.Answer(plat::kResultOk);
  Press(look::Key::Help);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].title, "Orvalent Help");
  EXPECT_EQ(ui.boxes[1], ui.boxes[0]);
  // The cells where the panel stands at 80x25 are the desktop now.
  Click(22, 62);
  // The same click would hit Help at 80x25. Here it falls on row 15, column 42 of the moved panel,
  // so no third box opens.
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(ScreenSizes, TheAboutBoxStaysCentredOnThePanelOnEverySize) {
  struct Case {
    plat::ScreenSize screen;
    Rect where;
  } cases[] = {
      {{80, 25}, {5, 8, 15, 63}},
      {{80, 24}, {4, 8, 15, 63}},
      {{120, 40}, {12, 28, 15, 63}},  // the panel at 7,20: 5 down and 8 in, as at 80x25
      {{80, 50}, {18, 8, 15, 63}},
  };
  StartPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.cols) + "x" + std::to_string(c.screen.rows));
    ui.size = c.screen;
    Ray1("About_Cmd").Click();
    EXPECT_EQ(Where(look::FormRect(about::Info())), Where(c.where));
    // Closed before the next size, so that each case opens the box afresh.
    about::Info()["Command1"].Click();
  }
  // Opened at 80x25, it moves with the panel when the terminal grows.
  ui.size = {80, 25};
  Ray1("About_Cmd").Click();
  ui.size = {120, 40};
  // The place is worked out from ui.size when asked for, not stored in the form, so the open box
  // moves without being loaded again.
  EXPECT_EQ(Where(look::FormRect(about::Info())), Where({12, 28, 15, 63}));
  EXPECT_EQ(about::Info().top, 5) << "its Top stays what its Load made it";
}

TEST_F(ScreenSizes, ABoxStandsCentredOnTheFormInFrontWithinTheScreen) {
  // The box goes to the form's corner plus half of what the form has over, rounded down. On the
  // editor at 2,0 with 23x79 that is 2 + (23 - 6) / 2 = 10 and (79 - 12) / 2 = 33. The form is a
  // pointer because a box can also have none in front, and is then centred on the screen.
  struct Case {
    plat::ScreenSize screen;
    plat::Form* form;
    Rect where;
  } cases[] = {
      // "Saved." in a style-0 box: 6 rows, 12 columns.
      {{80, 25}, &panel::Ray1(), {9, 34, 6, 12}},
      {{80, 25}, &workfiles::Filexxx(), {10, 33, 6, 12}},  // rows 2-24 of the editor
      {{80, 24}, &panel::Ray1(), {9, 34, 6, 12}},          // on the 24 rows the panel shows
      {{120, 40}, &panel::Ray1(), {16, 54, 6, 12}},
      {{120, 40}, &libpaths::Dirpath(), {16, 54, 6, 12}},
      {{120, 40}, &workfiles::Filepath(), {16, 54, 6, 12}},
      {{120, 40}, nullptr, {17, 54, 6, 12}},  // no form: the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.form ? c.form->name() : std::string("none")) + " at " + std::to_string(c.screen.cols) +
                 "x" + std::to_string(c.screen.rows));
    // The size is needed twice: here for the place of the form, and as arguments to Frame, columns
    // first, for the box itself.
    ui.size = c.screen;
    look::MessageBoxView box("Saved.", plat::kOkOnly, "ADVICE");
    box.CentreOn(c.form);
    EXPECT_EQ(Where(box.Frame(c.screen.cols, c.screen.rows)), Where(c.where));
  }
  // A box taller than its form is kept on the screen.
  ui.size = {80, 25};
  look::MessageBoxView tall("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15",
                            plat::kOkOnly, "ADVICE");
  tall.CentreOn(&libpaths::Dirpath());
  // One line of text makes 6 rows, so 15 lines make 20, two more than Dirpath has. The box starts
  // one row above the form: 3 - 1 = 2.
  EXPECT_EQ(Where(tall.Frame(80, 25)), Where({2, 34, 20, 12}));
}

// A form's bottom border is at its row plus its height less one, so Dirpath's, at row 3 with 18
// rows, is row 20. Each dialog is closed before the next is opened, so that the panel's buttons
// can be clicked again.
TEST_F(ScreenSizes, EachFormNamesItsKeysInItsBottomBorderInTheBordersColours) {
  StartPanel();
  Grid g = ui.Draw();
  EXPECT_EQ(g.RowText(24), "╚══════════════════════ F1 Help  F2 Last run  F3 Preview ══════════════════════╝");
  // The hint is 34 cells wide with its blanks and is centred: (80 - 34) / 2 = 23.
  ExpectCells(g, {24, 23, " F1 Help  F2 Last run  F3 Preview ", 0, 7});
  Ray1("About_Cmd").Click();
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 19, 8, 63), "└───────────────────── F1 Keys  Enter OK ─────────────────────┘");
  ExpectCells(g, {19, 30, " F1 Keys  Enter OK ", 0, 3});
  about::Info()["Command1"].Click();
  panel::Ray1_F2_Key();
  g = ui.Draw();
  EXPECT_EQ(g.RowText(23), "╚═════════════════════════════ F1 Keys  Esc Close ═════════════════════════════╝");
  lastrun::Lastrun()["Command1"].Click();
  Ray1("B_Path_Cmd").Click();
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 20, 3, 74),
            "╚═══════════════════════════════ F1 Help ════════════════════════════════╝");
  libpaths::Dirpath()["Can_Dir_Sel_Cmd"].Click();
  Ray1("B_Fil_Cmd").Click();
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 21, 9, 63), "╚══════════════════════════ F1 Help ══════════════════════════╝");
  workfiles::Filepath()["Can_Fil_Sel_Cmd"].Click();
  OpenEditor("SCENE.POV", std::string("camera{}\r\n"));
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 24, 0, 79),
            "╚═ F1 Keys  Ctrl+F Find  Ctrl+G Line  Ctrl+Z Undo ════════════ Line 1, Col 1 ═╝");
  // The editor's border holds two texts, so the keys start at the left, at column 2, and the
  // caret's place stands at the right, ending two cells short of the form's edge.
  ExpectCells(g, {24, 2, " F1 Keys  Ctrl+F Find  Ctrl+G Line  Ctrl+Z Undo ", 0, 7});
  ExpectCells(g, {24, 62, " Line 1, Col 1 ", 0, 7});
}

}  // namespace
