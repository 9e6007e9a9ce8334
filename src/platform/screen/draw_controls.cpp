/*
 * Settles the colours of a control whose table gives none, paints scroll bars, and passes a
 * control on to the look of its kind, which does the drawing.
 */
#include "platform/screen/draw.h"
#include "platform/screen/kind_look.h"

namespace look {

int ControlFore(const plat::ControlSpec& s) { return s.fore == plat::kNoColour ? kDefaultFore : s.fore; }
int ControlBack(const plat::ControlSpec& s) { return s.back == plat::kNoColour ? 7 : s.back; }

void DrawBar(Grid& grid, const Rect& r, bool vertical, int thumb, bool focused) {
  int length = vertical ? r.height : r.width;
  // The cell k along the bar.
  auto put = [&](int k, char32_t ch, int fore, int back, bool standsOut) {
    int row = vertical ? r.row + k : r.row, col = vertical ? r.col : r.col + k;
    grid.Put(row, col, ch, fore, back);
    if (standsOut) grid.Standout(row, col, 1, 1);
  };
  if (length < 2) return;
  // Focused, the arrows and the thumb take the marked row's blue.
  int arrowBack = focused ? kMarkBack : 0, arrowFore = focused ? kMarkFore : 7;
  put(0, vertical ? U'▲' : U'◄', arrowFore, arrowBack, focused);
  for (int k = 1; k < length - 1; ++k) put(k, U'░', 8, 7, false);
  // The thumb counts from the first track cell, so it lands one further along: with length 10,
  // thumb 7 fills cell 8, just before the end arrow. A bar of two cells is its arrows alone.
  if (length > 2) put(1 + thumb, U'█', focused ? kMarkBack : 0, 7, focused);
  put(length - 1, vertical ? U'▼' : U'►', arrowFore, arrowBack, focused);
}

void DrawControl(Grid& grid, const plat::Control& c, bool focused) { LookOf(c).Draw(grid, c, focused); }

}  // namespace look
