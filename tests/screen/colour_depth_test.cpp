/*
 * Runs a table of cells through look::InDepth and compares the look that comes out for sixteen,
 * eight and no colours.
 */
#include <gtest/gtest.h>

#include "platform/screen/colour_depth.h"
#include "support/grid_cells.h"

namespace {

using look::Cell;
using look::Depth;
using look::ShownLook;

constexpr int T = look::kTerminalColour;

// What each depth makes of a cell's colours and of what stands out.
TEST(ColourDepth, EachDepthShowsACellAsTheTerminalCan) {
  struct Case {
    const char* what;
    int fore, back;
    Cell::Standout standout;
    Depth depth;
    ShownLook shown;
  };
  // With eight colours, bright ones drop by 8 and a bright text may turn bold instead. Where text
  // and ground would then meet, the text gives way: 15 on 7 would be 7 on 7, so it becomes bold 0
  // on 7, and 8 on 0 becomes bold 7 on 0. A ground of 15 is an exception and goes to 3, not 7.
  const Case cases[] = {
      {"16 colours as they are", 0, 9, Cell::Plain, Depth::Sixteen, {0, 9}},
      {"standing out is colour alone with colours", 15, 1, Cell::Reversed, Depth::Sixteen, {15, 1}},
      {"a bright text turns bold", 15, 0, Cell::Plain, Depth::Eight, {7, 0, true}},
      {"a bright ground falls to its dark one", 0, 10, Cell::Plain, Depth::Eight, {0, 2}},
      {"white fields take cyan, not the forms' grey", 0, 15, Cell::Plain, Depth::Eight, {0, 3}},
      {"black on light blue is light on blue", 0, 9, Cell::Plain, Depth::Eight, {7, 1}},
      {"black on blue is light too", 0, 1, Cell::Plain, Depth::Eight, {7, 1}},
      {"dark grey on light red is light on red", 8, 12, Cell::Plain, Depth::Eight, {7, 4}},
      {"black on light magenta stays", 0, 13, Cell::Plain, Depth::Eight, {0, 5}},
      {"white on blue stays light", 15, 1, Cell::Plain, Depth::Eight, {7, 1, true}},
      {"never text in its ground's colour", 15, 7, Cell::Plain, Depth::Eight, {0, 7, true}},
      {"dark grey on black", 8, 0, Cell::Plain, Depth::Eight, {7, 0, true}},
      {"no colours: plain", 15, 1, Cell::Plain, Depth::None, {T, T}},
      {"no colours: reversed", 15, 1, Cell::Reversed, Depth::None, {T, T, false, true}},
      {"no colours: underlined", 15, 8, Cell::Underlined, Depth::None, {T, T, false, false, true}},
  };
  for (const Case& c : cases) {
    // The table holds plain ints, and a brace initialiser does not narrow a non-constant int to
    // uint8_t without the cast.
    Cell cell{U'x', static_cast<uint8_t>(c.fore), static_cast<uint8_t>(c.back), c.standout};
    EXPECT_EQ(look::InDepth(cell, c.depth), c.shown) << c.what;
  }
}

}  // namespace
