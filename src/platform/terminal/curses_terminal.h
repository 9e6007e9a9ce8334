// The terminal: the only place that talks to curses and the tty. It keeps
// the terminal in our modes and gives it back as it was on every way out,
// and brings together the painting of the grid (screen_painter.*), the
// reading of input (input_reader.*), the signals (signals.*), the pictures
// (pictures.*) and the hand-over to another program (hand_over.*).
#pragma once
#include <optional>
#include <vector>

#include "platform/forms/frontend.h"
#include "platform/forms/picture.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"
#include "platform/terminal/input_reader.h"
#include "platform/terminal/screen_painter.h"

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
  // The cells of the grid that changed; whole: every cell is sent, whatever
  // the terminal is thought to show.
  void Paint(const look::Grid& grid, const look::Damage& changed, bool whole) {
    painter_->Paint(grid, changed, whole);
  }
  void PaintEnlargeRequest();
  // What pictures the terminal shows; the first call asks the terminal
  // whether it has sixel or kitty graphics.
  plat::TerminalKind PictureKind();
  // Over the whole screen, outside the grid, in colours of the depth that
  // PictureKind gave: the next Paint is whole.
  void PaintPicture(const plat::Picture& picture, plat::ColourDepth depth);
  // Waits until something arrives and gives all of it that arrived together,
  // decoded. Empty when the wait ended for a resize or a return from a stop,
  // or after timeoutMs (-1: no limit): the caller paints then.
  std::vector<look::Input> ReadBatch(int timeoutMs = -1);
  void Bell();
  // Gives the terminal to the program as the shell had it, runs it, and
  // takes the terminal back with our own settings, whatever it left.
  plat::ChildRunEnd HandOver(const plat::ChildRun& run);
  // Ctrl-Z: the shell gets the terminal back until it continues us.
  void Suspend();
  // Ctrl-L: what the terminal shows is not known; paint it whole next, and
  // ask again for the modes we use.
  void Redraw();

 private:
  bool TakeSignals();
  void UpdateSize();
  // The terminal as the shell had it, and back to our own settings.
  void GiveBack();
  void TakeBack();

  bool utf8_ = true;
  InputReader input_;
  // Made once curses knows the terminal's colours.
  std::optional<ScreenPainter> painter_;
  std::optional<plat::Graphics> graphics_;
};

}  // namespace terminal
