/*
 * Checks the form for choosing work files on the drawn screen: where its controls stand and in
 * which colours, and how clicks, keys, the wheel and typing act on its two lists. A test first
 * fills the image directory through Files(), then calls Browse(), sends input by screen position,
 * and compares either the drawn cells or the state of the controls. The file list offers names;
 * Add copies the chosen one to the work list, whose edit field stands one row above its items.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/screen/grid.h"
#include "platform/screen/input.h"
#include "support/grid_cells.h"
#include "support/work_files_fixture.h"

namespace {

using look::Input;
using look::Key;
using look::Mouse;
using testing_support::WorkFilesTest;

using testing_support::CellsAt;

// Screen cells: the form stands at row 2, column 9; its client area starts
// one cell inside.
constexpr int kFirstFileRow = 6, kFileCol = 11, kEditRow = 6, kWorkCol = 48;

class FilepathScreen : public WorkFilesTest {
 protected:
  // The image directory holding s000.pov, s001.pov, ...
  void Files(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
      // Three digits with leading zeros make the order by name the same as the order by number, so
      // the tests can tell a file's row from its number.
      char name[32];
      std::snprintf(name, sizeof name, "s%03d.pov", i);
      names.push_back(name);
    }
    ImageDirectory(names);
  }
};

TEST_F(FilepathScreen, EveryControlAtItsCellsInItsColours) {
  Files(3);
  Browse();
  look::Grid g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 2, 9, 3), "╔══");
  EXPECT_EQ(CellsAt(g, 21, 71, 1), "╝");
  EXPECT_EQ(CellsAt(g, 2, 34, 12), " WORK FILES ");
  EXPECT_EQ(g.At(2, 40).back, 5) << "the active title bar";
  // A run gives row, column, text, foreground and background. Captions keep their blanks because
  // the blanks carry the control's colour too.
  const testing_support::CellRun expected[] = {
      {4, 14, " Select File ", 0, 14},
      {4, 48, " File(s) Selected ", 0, 11},
      {5, 10, "┌──────────────────┐", 15, 1},  // the file list has the focus: its frame white on blue
      {6, 10, "│", 15, 1},
      {6, 11, "s000.pov          ", 0, 7},
      {6, 29, "│", 15, 1},
      {20, 10, "└──────────────────┘", 15, 1},
      {7, 33, "│   Add    │", 0, 4},
      {11, 33, "│  Remove  │", 0, 4},
      {15, 33, "│   Edit   │", 0, 2},
      {15, 61, "│ Help │", 0, 6},
      {19, 32, "│  Return to Control  │", 0, 12},
      {19, 58, "│  Cancel  │", 0, 7},
  };
  for (const testing_support::CellRun& e : expected) testing_support::ExpectCells(g, e);
  EXPECT_EQ(g.At(kEditRow, kWorkCol).back, 15) << "the edit field";
  EXPECT_EQ(g.At(kEditRow + 1, kWorkCol).back, 7) << "the list below it";
  // The edit field is 19 cells wide: offset 18 is its last white cell, and offset 19 already has
  // the background 7.
  EXPECT_EQ(g.At(kEditRow, kWorkCol + 18).back, 15);
  EXPECT_EQ(g.At(kEditRow, kWorkCol + 19).back, 7);
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(g.cursor.row, kFirstFileRow) << "the file list has the focus";
}

TEST_F(FilepathScreen, AClickMarksAFileInTheMarkColoursAndAddTakesIt) {
  Files(3);
  Browse();
  // The list shows its files from the first row down, so the second row is s001. The mark is 15 on
  // 1, and the row above must keep the list's own background.
  Click(kFirstFileRow + 1, kFileCol + 3);
  EXPECT_EQ(Filepath("File1").FileName(), "s001.pov");
  look::Grid g = ui.Draw();
  EXPECT_EQ(g.At(kFirstFileRow + 1, kFileCol).back, 1);
  EXPECT_EQ(g.At(kFirstFileRow + 1, kFileCol).fore, 15);
  EXPECT_EQ(g.At(kFirstFileRow, kFileCol).back, 7);
  Click(kFirstFileRow + 5, kFileCol);  // below the last file: nothing changes
  EXPECT_EQ(Filepath("File1").FileName(), "s001.pov");
  Click(7, 37);  // Add
  EXPECT_EQ(CellsAt(ui.Draw(), kEditRow + 1, kWorkCol, 8), "s001.pov");
}

TEST_F(FilepathScreen, KeysAndTheWheelMoveThroughALongList) {
  Files(40);
  Browse();
  look::Grid g = ui.Draw();
  // Rows 6 to 19 show files 0 to 13. Nothing is chosen yet, so the first Down chooses s000 rather
  // than s001, and PageDown goes 14 further, to s014.
  EXPECT_EQ(CellsAt(g, 19, 11, 8), "s013.pov") << "fourteen rows inside the border";
  EXPECT_EQ(CellsAt(g, 19, 28, 1), "▼");
  Press(Key::Down);
  EXPECT_EQ(Filepath("File1").FileName(), "s000.pov");
  Press(Key::PageDown);
  EXPECT_EQ(Filepath("File1").FileName(), "s014.pov");
  Press(Key::End);
  EXPECT_EQ(Filepath("File1").FileName(), "s039.pov");
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 19, 11, 8), "s039.pov");
  EXPECT_EQ(CellsAt(g, 6, 28, 1), "▲");
  EXPECT_EQ(g.cursor.row, 19);
  Press(Key::Home);
  // The wheel moves this list one row a notch, so five notches put s005 in the first row. The
  // click after them must choose by what is shown there, not by the row's number.
  for (int i = 0; i < 5; ++i) ui.Send(Input::At(Mouse::WheelDown, 10, 15));
  EXPECT_EQ(Filepath("File1").Items().Top(), 5);
  EXPECT_EQ(Filepath("File1").FileName(), "s000.pov") << "the wheel scrolls without choosing";
  Click(kFirstFileRow, kFileCol);
  EXPECT_EQ(Filepath("File1").FileName(), "s005.pov");
}

TEST_F(FilepathScreen, TheWorkListTakesClicksKeysAndTyping) {
  Files(3);
  Browse();
  // Adds the three files one after another, so the work list holds them in the order s000, s001,
  // s002.
  for (int row : {0, 1, 2}) {
    Click(kFirstFileRow + row, kFileCol);
    Click(7, 37);
  }
  // The items start one row below the edit field, so two rows below it is the second item, index
  // 1.
  Click(kEditRow + 2, kWorkCol + 4);  // second item
  EXPECT_EQ(Filepath("File_Cmb").Text(), "s001.pov");
  EXPECT_EQ(Filepath("File_Cmb").ListIndex(), 1);
  EXPECT_EQ(ui.Draw().At(kEditRow + 2, kWorkCol).back, 1);
  Press(Key::Down);
  EXPECT_EQ(Filepath("File_Cmb").Text(), "s002.pov");
  Press(Key::Up);
  Press(Key::Up);
  EXPECT_EQ(Filepath("File_Cmb").Text(), "s000.pov");
  Click(kEditRow, kWorkCol + 8);  // the edit field: the caret at the end
  // Four Backspaces from the end take away ".pov". The text "s000x" is then no item of the list,
  // so the index falls to -1 and the mark goes, which is why Remove below finds nothing to take
  // out.
  for (int i = 0; i < 4; ++i) Press(Key::Backspace);
  ui.Send(Input::Typed("x"));
  EXPECT_EQ(Filepath("File_Cmb").Text(), "s000x");
  EXPECT_EQ(Filepath("File_Cmb").ListIndex(), -1);
  EXPECT_EQ(ui.Draw().At(kEditRow + 1, kWorkCol).back, 7) << "no item is marked";
  look::Grid g = ui.Draw();
  EXPECT_EQ(CellsAt(g, kEditRow, kWorkCol, 5), "s000x");
  EXPECT_EQ(g.cursor.row, kEditRow);
  EXPECT_EQ(g.cursor.col, kWorkCol + 5);
  Click(11, 37);  // Remove with nothing selected
  EXPECT_EQ(Filepath("File_Cmb").ListCount(), 3);
}

}  // namespace
