// The colours themselves: the 16 text-mode colours as the forms were drawn
// in them, xterm's fixed 240 colours, and the ANSI numbers of the 16. Apart from the depths' choices of what a cell
// shows, so that the painter and the contrast figures share one palette.
#pragma once
#include <cstdint>

namespace look {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The text-mode colour n (0-15) as the VGA's palette shows it: brown is
// (170,85,0), not a dark yellow.
Rgb TextModeRgb(int n);
// Entry 16-255 of xterm's palette: 16-231 the 6x6x6 cube, 232-255 the
// grey ramp.
Rgb XtermFixedRgb(int index);
// The entry of 16-255 nearest to the colour: those entries are the same in
// every terminal, where a user's theme changes 0-15.
int Nearest256(Rgb colour);
// The ANSI colour (0-15) that names the text-mode colour n by meaning: text
// mode counts blue as 1, ANSI as 4.
int AnsiNumber(int n);

}  // namespace look
