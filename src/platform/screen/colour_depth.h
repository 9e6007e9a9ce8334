// What a cell of the look shows on a terminal of 16, 8 or no colours: the one
// place where the look's 16 colours meet the terminal's depth, so that tests
// see each depth as a terminal paints it.
#pragma once
#include "platform/screen/grid.h"

namespace look {

enum class Depth { None, Eight, Sixteen };

// The terminal's own colours, where it has none to set.
constexpr int kTerminalColour = -1;

struct ShownLook {
  int fore, back;  // text-mode colour numbers the depth has: 0-15, 0-7, or kTerminalColour
  bool bold = false, reverse = false, underline = false;
  bool operator==(const ShownLook& o) const {
    return fore == o.fore && back == o.back && bold == o.bold && reverse == o.reverse &&
           underline == o.underline;
  }
};

ShownLook InDepth(const Cell& cell, Depth depth);

}  // namespace look
