/*
 * Drives the library paths form through keys and mouse events at screen cells, then checks the
 * drawn grid, the focus and the controls' values. Each test calls Browse first, and directories it
 * needs are made before that, so that the list has them when it is shown. ScreenRow and RowOf turn
 * a directory's name into the row to click. Opening a directory writes its path into the text box
 * of whichever option, Include or Image, is chosen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/screen/grid.h"
#include "platform/screen/input.h"
#include "support/grid_cells.h"
#include "support/library_paths_fixture.h"

namespace {

using look::Input;
using look::Key;
using look::Mouse;
using testing_support::LibraryPathsTest;

class DirpathScreen : public LibraryPathsTest {
 protected:
  // The double click follows a complete single click at the same cell, so the row is already
  // marked when it arrives.
  void DoubleClick(int row, int col) {
    Click(row, col);
    ui.Send(Input::At(Mouse::DoubleClick, row, col));
    ui.Send(Input::At(Mouse::Release, row, col));
  }
  std::string Focused() { return libpaths::Dirpath().Focused()->name(); }
  // The screen row of a directory list row: the list's box starts at screen row 6.
  static int ScreenRow(int listRow) { return 7 + listRow; }
  // Gives the first row that contains the name, counted from the top row in view, or -1 when none
  // does. The entry must be in view for ScreenRow to give a cell inside the list.
  int RowOf(const std::string& name) {
    plat::Control& list = Dirpath("Dir1");
    for (int k = 0; k < list.ListCount(); ++k)
      if (list.List(k).find(name) != std::string::npos) return k - list.Items().Top();
    return -1;
  }
};

using testing_support::CellsAt;

TEST_F(DirpathScreen, ControlsStandAtTheirCellsAndFramedOptionsInsideTheFrame) {
  MakeDirs({"inc"});
  Browse();
  look::Grid g = ui.Draw();
  // The form's border is at screen row 3, column 3; its client area starts at 4, 4.
  const testing_support::CellRun expected[] = {
      {3, 3, "╔═══", 15, 5},
      {3, 32, " LIBRARY PATHS ", 15, 5},
      {5, 5, " Select Directories ", 0, 14},
      {5, 37, " Directories Selected ", 0, 11},
      {6, 4, "┌────────────────────┐", 15, 1},  // the directory list has the focus: its frame white on blue
      {7, 5, "/", 0, 7},
      {19, 4, "└────────────────────┘", 15, 1},
      {7, 29, "┌──────────────┐", 0, 7},
      {8, 29, "│ (•) Include  │", 0, 7},
      {11, 29, "│ ( ) Image    │", 0, 7},
      {12, 29, "└──────────────┘", 0, 7},
      {7, 45, "┌───────────────────────────┐", 0, 7},
      {10, 45, "┌───────────────────────────┐", 0, 7},
      {14, 30, "│Write .DEF│", 0, 13},
      {14, 56, "│ Help │", 0, 6},
      {18, 30, "│ Return to Control │", 0, 12},
      {18, 52, "│  Cancel  │", 0, 7},
      {20, 3, "╚═══", 0, 7},
  };
  for (const testing_support::CellRun& e : expected) testing_support::ExpectCells(g, e);
  // The shown directory is marked, and the cursor stands on it: the list has the focus.
  int here = RowOf(dir.RealPath().substr(dir.RealPath().rfind('/') + 1));
  EXPECT_EQ(g.At(ScreenRow(here), 6).back, 1);
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(g.cursor.row, ScreenRow(here));
}

// Dir1 has the focus at the start, so eight Tabs visit the other seven stops and come round to it
// again.
TEST_F(DirpathScreen, TabOrderFollowsTheTabIndexAndSkipsTheImageOption) {
  Browse();
  const char* order[] = {"Ok_Dir_Sel_Cmd", "InDir_Sel_Txt", "InDir_Opt",    "ImDir_Sel_Txt",
                         "Can_Dir_Sel_Cmd", "WriteDef_Cmd", "Help_Cmd", "Dir1"};
  for (const char* name : order) {
    Press(Key::Tab);
    EXPECT_EQ(Focused(), name);
  }
  Press(Key::BackTab);
  EXPECT_EQ(Focused(), "Help_Cmd");
}

TEST_F(DirpathScreen, ArrowsAndClicksChooseOneOptionOfTheGroup) {
  Browse();
  // The third stop after the directory list is the Include option.
  for (int k = 0; k < 3; ++k) Press(Key::Tab);
  ASSERT_EQ(Focused(), "InDir_Opt");
  Press(Key::Down);
  EXPECT_EQ(Focused(), "ImDir_Opt");
  EXPECT_EQ(Dirpath("ImDir_Opt").Value(), -1);
  EXPECT_EQ(Dirpath("InDir_Opt").Value(), 0);
  // Tab leaves from an option that is no stop itself and goes on to the stop that follows the
  // group's Include option.
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "ImDir_Sel_Txt");
  Click(8, 33);  // "Include"
  EXPECT_EQ(Dirpath("InDir_Opt").Value(), -1);
  EXPECT_EQ(Dirpath("ImDir_Opt").Value(), 0);
  Click(11, 40);  // "Image", not a tab stop, still takes a click
  EXPECT_EQ(Focused(), "ImDir_Opt");
  EXPECT_EQ(Dirpath("ImDir_Opt").Value(), -1);
  // A space on the chosen option leaves it chosen: it does not toggle.
  ui.Send(Input::Typed(" "));
  EXPECT_EQ(Dirpath("ImDir_Opt").Value(), -1);
  Click(9, 33);  // the frame's empty inside chooses nothing
  EXPECT_EQ(Dirpath("ImDir_Opt").Value(), -1);
  EXPECT_EQ(Focused(), "ImDir_Opt");
}

TEST_F(DirpathScreen, APressMarksADoubleClickOpens) {
  MakeDirs({"images", "include"});
  Browse();
  int row = ScreenRow(RowOf("include"));
  Click(row, 10);
  EXPECT_EQ(Dirpath("Dir1").Path(), dir.RealPath());
  // Marked counts from the list's first entry and RowOf from the first row in view, so the two
  // agree only while the list is not scrolled.
  EXPECT_EQ(Dirpath("Dir1").Items().Marked(), RowOf("include"));
  DoubleClick(row, 10);
  EXPECT_EQ(Dirpath("Dir1").Path(), dir.RealPath() + "/include");
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), dir.RealPath() + "/include");
  look::Grid g = ui.Draw();
  // Ten characters of the name are sought, so that a longer one cut at a box's edge still matches.
  EXPECT_NE(g.RowText(8).find(dir.RealPath().substr(dir.RealPath().rfind('/') + 1).substr(0, 10)), std::string::npos);
}

TEST_F(DirpathScreen, KeysMoveTheMarkAndEnterOpens) {
  MakeDirs({"a", "b"});
  Browse();
  Click(11, 31);  // choose Image, then back to the list with the mouse
  // The blank in " a" ties the match to the start of a name, so a row with an "a" further inside
  // is passed over.
  Click(ScreenRow(RowOf(" a")), 12);
  Press(Key::Down);
  Press(Key::Enter);
  EXPECT_EQ(Dirpath("ImDir_Sel_Txt").Text(), dir.RealPath() + "/b");
  EXPECT_EQ(RAY::Img_Path, dir.RealPath() + "/b");
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), "");
  // Home marks the root, the list's first entry, which Enter then opens.
  Press(Key::Home);
  Press(Key::Enter);
  EXPECT_EQ(Dirpath("Dir1").Path(), "/");
}

TEST_F(DirpathScreen, LongListScrollsWithTheWheelAndPageKeys) {
  // The names are relative, so they land in the current directory. Starting at 100 gives them
  // equal length, which makes d139 the last in sorted order as well.
  for (int k = 0; k < 40; ++k) mkdir(("d" + std::to_string(100 + k)).c_str(), 0755);
  Browse();
  plat::Control& list = Dirpath("Dir1");
  look::Grid g = ui.Draw();
  // The list shows twelve entries, on screen rows 7 to 18, and an arrow on the last or first of
  // these rows tells that more lie beyond.
  EXPECT_EQ(g.At(18, 24).ch, U'▼');
  ui.Send(Input::At(Mouse::WheelDown, 10, 10));
  EXPECT_EQ(list.Items().Top(), 1);
  Press(Key::End);
  EXPECT_EQ(list.Items().Marked(), list.ListCount() - 1);
  g = ui.Draw();
  EXPECT_NE(g.RowText(18).find("d139"), std::string::npos);
  EXPECT_EQ(g.At(7, 24).ch, U'▲');
  Press(Key::PageUp);
  // A page is the twelve rows in view: from the last entry, ListCount - 1, the mark goes up to
  // ListCount - 13.
  EXPECT_EQ(list.Items().Marked(), list.ListCount() - 13);
}

}  // namespace
