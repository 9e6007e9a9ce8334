/*
 * Checks, against two tables, how a screen cell is shown when the terminal has fewer colours than
 * the cell asks for, and how the number of colours is settled. The first table passes cells to
 * look::InDepth and compares the whole look that comes back. The second asks tput about real
 * terminal names and hands its number, with a NO_COLOR value, to look::DepthFor, so it needs tput
 * and those terminal descriptions on the machine.
 */
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "platform/screen/colour_depth.h"
#include "support/grid_cells.h"

namespace {

using look::Cell;
using look::Depth;
using look::ShownLook;

// Expected as both text and ground in the rows of Depth::None, where no colour may be set at all.
constexpr int T = look::kTerminalColour;

// What each depth makes of a cell's colours and of what stands out.
TEST(ColourDepth, EachDepthShowsACellAsTheTerminalCan) {
  struct Case {
    const char* what;
    int fore, back;
    Cell::Standout standout;
    Depth depth;
    // Filled in the order text, ground, bold, reversed, underlined; a row stops at the last one it
    // needs.
    ShownLook shown;
  };
  // With 8 colours a bright number loses 8: ground 12 becomes 4, and text 15 becomes 7 and bold.
  // Several rows pin the exceptions, such as ground 15, which becomes 3 instead of 7.
  const Case cases[] = {
      {"16 colours as they are", 0, 9, Cell::Plain, Depth::Sixteen, {0, 9}},
      {"256 colours: the text-mode colours as they are", 0, 9, Cell::Plain, Depth::Palette256, {0, 9}},
      {"direct colours too", 15, 6, Cell::Reversed, Depth::Direct, {15, 6}},
      {"a keyword on the true brown: white, bold", look::SceneColour(plat::SceneKind::Keyword), 6, Cell::Plain,
       Depth::Palette256, {15, 6, true}},
      {"a number on the true brown: white", look::SceneColour(plat::SceneKind::Number), 6, Cell::Plain,
       Depth::Direct, {15, 6}},
      {"a string on the ANSI brown: red, underlined", look::SceneColour(plat::SceneKind::String), 6, Cell::Plain,
       Depth::Sixteen, {4, 6, false, false, true}},
      {"a comment with 8 colours: blue, never bold", look::SceneColour(plat::SceneKind::Comment), 6, Cell::Plain,
       Depth::Eight, {1, 6}},
      {"a scene kind without colours: plain", look::SceneColour(plat::SceneKind::Directive), 6, Cell::Plain,
       Depth::None, {T, T}},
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
    Cell cell{U'x', static_cast<uint8_t>(c.fore), static_cast<uint8_t>(c.back), c.standout};
    EXPECT_EQ(look::InDepth(cell, c.depth), c.shown) << c.what;
  }
}

// The number of colours the terminal's description gives, as tput reads it
// from the installed terminfo.
int ColoursOf(const std::string& termName) {
  FILE* out = popen(("tput -T " + termName + " colors 2>/dev/null").c_str(), "r");
  int colours = -1;
  // tput prints -1 for a description without colours such as vt100, and the same -1 stands when
  // nothing readable came back, since its error text is thrown away.
  if (out && fscanf(out, "%d", &colours) != 1) colours = -1;
  if (out) pclose(out);
  return colours;
}

// More than 256 colours is a direct-colour description; 256 the fixed
// palette; NO_COLOR with any value but the empty one, none.
TEST(ColourDepth, EachTerminalDescriptionAndNoColorGiveTheirDepth) {
  struct Case {
    const char* term;
    const char* noColor;
    Depth depth;
  };
  const Case cases[] = {
      {"xterm-direct", "", Depth::Direct},       {"tmux-direct", "", Depth::Direct},
      {"xterm-256color", "", Depth::Palette256}, {"tmux-256color", "", Depth::Palette256},
      {"rxvt-unicode-256color", "", Depth::Palette256}, {"xterm-16color", "", Depth::Sixteen},
      {"xterm", "", Depth::Eight},               {"mlterm", "", Depth::Eight},
      {"linux", "", Depth::Eight},               {"vt100", "", Depth::None},
      {"xterm-256color", "1", Depth::None},      {"xterm-direct", "0", Depth::None},
      {"xterm", "anything", Depth::None},
  };
  // A name the machine does not know arrives here as -1, so a failing colour row may mean a
  // missing terminal description and no change in DepthFor.
  for (const Case& c : cases)
    EXPECT_EQ(look::DepthFor(ColoursOf(c.term), c.noColor), c.depth) << c.term << " NO_COLOR=" << c.noColor;
}

}  // namespace
