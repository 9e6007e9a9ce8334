// Pictures over the whole screen, outside curses: what graphics the
// terminal has, and a picture as the bytes that show it.
#pragma once
#include <string>

#include "platform/forms/picture.h"

namespace terminal {

struct GraphicsAnswer {
  plat::Graphics graphics;
  std::string typedMeanwhile;  // the bytes that were no part of the answer
};
// Asks the terminal whether it has kitty or sixel graphics, waiting a
// moment for its answer.
GraphicsAnswer AskGraphics();

// A cleared screen, the picture in colours of the depth (or its graphics
// image) and its caption on the bottom row of a screen of cols by rows.
std::string PictureBytes(const plat::Picture& picture, plat::ColourDepth depth, int cols, int rows);

}  // namespace terminal
