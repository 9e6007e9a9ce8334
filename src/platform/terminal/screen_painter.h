// Painting a grid through curses: each cell in the colours and attributes
// its depth shows, turned into curses pairs, and of the cells drawn again
// only those that differ from what the terminal is known to show.
#pragma once
#include <bitset>
#include <string>

#include "platform/screen/colour_depth.h"
#include "platform/screen/grid.h"

namespace terminal {

class ScreenPainter {
 public:
  ScreenPainter(look::Depth depth, bool utf8) : depth_(depth), utf8_(utf8) {}

  // Only the changed cells are compared with what the terminal shows;
  // whole: every cell is sent, whatever the terminal is thought to show.
  void Paint(const look::Grid& grid, const look::Damage& changed, bool whole);
  // One line alone on a cleared screen.
  void PaintLine(const std::string& text);
  // The screen was written outside curses, or what it shows is not known:
  // the next Paint is whole.
  void Forget();
  void HideCursor() { ShowCursor(false); }
  look::Depth Depth() const { return depth_; }

 private:
  int PairFor(const look::ShownLook& look);
  void ShowCursor(bool show);

  look::Depth depth_;
  bool utf8_;
  bool cursorShown_ = true;
  bool wholeNext_ = false;
  std::bitset<257> pairsMade_;
  // What the terminal shows now, so that only changed cells go to curses.
  look::Grid shown_{0, 0};
};

}  // namespace terminal
