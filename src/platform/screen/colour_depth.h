// What a cell of the look shows on a terminal of direct, 256, 16, 8 or no
// colours: the one place where the look's colours meet the terminal's
// depth, so that tests see each depth as a terminal paints it.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/scene/scene_lexer.h"
#include "platform/screen/grid.h"

namespace look {

// Direct and Palette256 paint the 16 text-mode colours as they are
// (palette.h); Sixteen and Eight through the terminal's own ANSI colours.
enum class Depth { None, Eight, Sixteen, Palette256, Direct };

// The depth to draw in, from the number of colours the terminal's
// description gives (0 or less: none) and NO_COLOR: any value but the
// empty one asks for no colours.
Depth DepthFor(int colours, std::string_view noColor);

// The terminal's own colours, where it has none to set.
constexpr int kTerminalColour = -1;

// The scene language's kinds (but plain text) are colours of the look's
// own after the 16: each depth shows them in the look its palette reads
// best in on the editor's brown (InDepth).
constexpr uint8_t kFirstSceneColour = 16;
constexpr uint8_t SceneColour(plat::SceneKind kind) {
  return static_cast<uint8_t>(kFirstSceneColour + static_cast<int>(kind) - 1);
}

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
