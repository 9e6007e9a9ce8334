#include <gtest/gtest.h>

#include "support/grid_cells.h"
#include "support/panel_fixture.h"

namespace {

using testing_support::CellsAt;
using testing_support::ExpectCells;
using testing_support::PanelTest;

class AboutScreen : public PanelTest {};

TEST_F(AboutScreen, TheBoxStandsOverThePanelWhichIsDrawnAroundIt) {
  StartPanel();
  Ray1("About_Cmd").Click();
  look::Grid g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 5, 8, 3), "┌──") << "border style 1 is a single line";
  ExpectCells(g, {5, 29, " About Orvalent 1.2 ", 15, 5});  // the box is the active form
  EXPECT_EQ(g.At(0, 40).back, 7) << "the panel's title bar is not";
  EXPECT_EQ(CellsAt(g, 0, 34, 12), "ORVALENT 1.2");
  EXPECT_EQ(CellsAt(g, 22, 3, 12), "│Write .CFG│") << "the panel shows around the box";
  ExpectCells(g, {13, 26, " Version 1.2 - 4/7/93 ", 1, 3});
  // Centred in its 43 cells with floor((43 - 34) / 2) blanks on the left.
  ExpectCells(g, {9, 17, "    Written by the Orvalent developers     ", 0, 2});
  ExpectCells(g, {11, 19, "   Contact: developers@orvalent.org    ", 0, 14});
  ExpectCells(g, {17, 34, "    OK    ", 15, 0});  // OK has the focus: its caption row white on black
  EXPECT_FALSE(g.cursor.visible);
}

}  // namespace
