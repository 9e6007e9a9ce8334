#include "platform/screen/colour_depth.h"

namespace look {

namespace {

// With 8 colours a bright background falls to its dark one; white would
// fall to the light grey of the forms, so white fields take cyan instead.
int EightColourBack(int back) { return back == 15 ? 3 : back % 8; }

// Blue and red are dark in every terminal's 8 colours: black or dark grey
// text on them, readable on their bright forms, is not on these.
bool DarkGround(int back) { return back == 1 || back == 4; }

}  // namespace

ShownLook InDepth(const Cell& cell, Depth depth) {
  switch (depth) {
    case Depth::None:
      return {kTerminalColour, kTerminalColour, false, cell.standout == Cell::Reversed,
              cell.standout == Cell::Underlined};
    case Depth::Sixteen: return {cell.fore, cell.back};
    case Depth::Eight: break;
  }
  int back = EightColourBack(cell.back), fore = cell.fore % 8;
  bool bold = cell.fore >= 8;
  if ((cell.fore == 0 || cell.fore == 8) && DarkGround(back)) {
    fore = 7;
    bold = false;
  }
  if (fore == back) fore = back == 0 ? 7 : 0;  // never text in the colour of its ground
  return {fore, back, bold};
}

}  // namespace look
