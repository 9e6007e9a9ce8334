// The terminal: the only place that talks to curses and the tty. Paints a
// grid whole and lets curses send what changed, reads the bytes the terminal
// sends and decodes them, answers resizes, stops and signals, hands the
// terminal to another program and takes it back, and gives the terminal back
// as it was on every way out.
#pragma once
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/frontend.h"
#include "platform/forms/picture.h"
#include "platform/screen/colour_depth.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"
#include "platform/screen/key_decoder.h"

namespace terminal {

// Text written to the terminal outside the grid (before a run, after a
// failed one, on exit): each character as the grid would show it, so that
// control bytes and bytes that are no text show as stand-ins.
std::string Printable(std::string_view utf8);

class CursesTerminal {
 public:
  CursesTerminal();
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  plat::ScreenSize Size() const;
  // Too small for the forms: a one-line request to enlarge it is shown instead.
  bool TooSmall() const;
  // whole: every cell is sent, whatever the terminal is thought to show.
  void Paint(const look::Grid& grid, bool whole);
  void PaintEnlargeRequest();
  // What pictures the terminal shows; the first call asks the terminal
  // whether it has sixel or kitty graphics.
  plat::TerminalKind PictureKind();
  // Over the whole screen, outside the grid, in colours of the depth that
  // PictureKind gave: the next Paint is whole.
  void PaintPicture(const plat::Picture& picture, plat::ColourDepth depth);
  // Waits until something arrives and gives all of it that arrived together,
  // decoded. Empty when the wait ended for a resize or a return from a stop:
  // the caller paints then.
  std::vector<look::Input> ReadBatch();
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
  int PairFor(const look::ShownLook& look);
  bool TakeSignals();
  void UpdateSize();
  plat::Graphics AskGraphics();
  // The terminal as the shell had it, and back to our own settings.
  void GiveBack();
  void TakeBack();

  look::Depth depth_ = look::Depth::None;
  bool utf8_ = true;
  look::KeyDecoder decoder_;
  bool cursorShown_ = true;
  bool wholeNext_ = false;
  std::optional<plat::Graphics> graphics_;
  // Typed while the terminal was being asked: given out by the next read.
  std::vector<look::Input> typedMeanwhile_;
  std::bitset<257> pairsMade_;
  // What the terminal shows now, so that only changed cells go to curses.
  look::Grid shown_{0, 0};
};

}  // namespace terminal
