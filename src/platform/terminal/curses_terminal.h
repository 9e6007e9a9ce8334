// The terminal through ncursesw: the only place that talks to curses. Paints
// a grid whole and lets curses send what changed, reads keys and mouse
// reports, and gives the terminal back as it was on every way out.
#pragma once
#include <bitset>
#include <optional>

#include "platform/frontend.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace terminal {

class CursesTerminal {
 public:
  CursesTerminal();
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  plat::ScreenSize Size() const;
  // Too small for the forms: a one-line request to enlarge it is shown instead.
  bool TooSmall() const;
  void Paint(const look::Grid& grid, bool whole);
  void PaintEnlargeRequest();
  // Blocks until a key or mouse report; empty after a resize or a sequence
  // that means nothing here.
  std::optional<look::Input> Read();
  void Bell();
  // Motion reports while a button is held, for selecting text by dragging.
  void EnableDragReports();
  // Gives the terminal to the program as the shell had it, runs it, and
  // takes the terminal back with our own settings, whatever it left.
  plat::RunResult HandOver(const plat::ChildRun& run);

 private:
  int PairFor(int fore, int back);
  std::optional<look::Input> ReadEscape();
  std::optional<look::Input> ReadMouse();
  look::DoubleClicks clicks_;
  int altDown_ = 0;
  bool cursorShown_ = true;
  std::bitset<257> pairsMade_;
  // What the terminal shows now, so that only changed cells go to curses.
  look::Grid shown_{0, 0};
};

}  // namespace terminal
