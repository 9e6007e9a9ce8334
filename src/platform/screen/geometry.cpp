/*
 * Works out places from the outside in: the screen gives the desktop's, that the form's, and the
 * inside of the form or of a frame the control's. Rectangles are computed afresh at each call, so
 * one kept from before a resize or move may be stale. The rest maps scroll bar values to track
 * cells and back.
 */
#include "platform/screen/geometry.h"

#include <algorithm>

#include "platform/screen/kind_look.h"

namespace look {

Rect DesktopRect(const plat::ScreenSize& screen) {
  return {std::max(0, (screen.rows - kDesktopRows) / 2), std::max(0, (screen.cols - kDesktopCols) / 2),
          kDesktopRows, kDesktopCols};
}

Rect ScreenRect(const plat::ScreenSize& screen) { return {0, 0, screen.rows, screen.cols}; }

Rect FormRect(const plat::Form& form) {
  const plat::ScreenSize& screen = plat::TheDesktop().screen;
  Rect r{form.top, form.left, form.Height(), form.Width()};
  Rect desktop = DesktopRect(screen);
  // A form placed on the screen moves with the desktop when the screen changes size.
  Rect from = form.PlacedOn() ? DesktopRect(*form.PlacedOn()) : Rect{};
  // A form placed at row 10 on a 43-row screen, where the desktop began at row 9, stands at row 1
  // once the screen has 25 rows. Without a placement the desktop's corner is simply added.
  r.row += desktop.row - from.row;
  r.col += desktop.col - from.col;
  r.row = std::max(0, std::min(r.row, screen.rows - r.height));
  r.col = std::max(0, std::min(r.col, screen.cols - r.width));
  return r;
}

Rect ClientRect(const plat::Form& form) {
  Rect r = FormRect(form);
  if (form.spec().borderStyle == 0) return r;
  return {r.row + 1, r.col + 1, r.height - 2, r.width - 2};
}

Rect FrameClientRect(const plat::Control& frame) {
  Rect r = ControlRect(frame);
  return {r.row + 1, r.col + 1, r.height - 2, r.width - 2};
}

Rect ControlRect(const plat::Control& control) {
  const plat::ControlSpec& s = control.spec();
  // A frame may stand in another, so this recurses through FrameClientRect; the chain must end at
  // a control directly on the form.
  Rect client = s.options.in.empty() ? ClientRect(control.form())
                                      : FrameClientRect(control.form()[s.options.in]);
  return {client.row + s.top, client.col + s.left, s.height, s.width};
}

Rect ListRect(const plat::Control& list) { return LookOf(list).ListRows(list); }

// As wide as the field's line keeps its view; a bordered text box has it
// inside the border, other fields on their top row.
Rect EditRect(const plat::Control& control) {
  Rect r = ControlRect(control);
  int cells = control.Line().Width();
  if (control.spec().options.bordered) return {r.row + r.height / 2, r.col + 1, 1, cells};
  return {r.row, r.col, 1, cells};
}

int TrackCells(const plat::Control& bar) { return std::max(0, bar.spec().width - 2); }

int ThumbCell(const plat::Control& bar) {
  const plat::RowOptions& s = bar.spec().options;
  return ThumbFor(bar.Value(), s.min, s.max, TrackCells(bar));
}

int ThumbFor(int value, int min, int max, int cells) {
  if (cells <= 1 || max <= min) return 0;
  int span = max - min;
  // Half the span is added to round to the nearest cell: value 37 of 0 to 100 on 10 cells gives
  // (333 + 50) / 100 = 3. ValueAtThumb turns cell 3 into 33, which maps back to 3.
  return ((value - min) * (cells - 1) + span / 2) / span;
}

int ValueAtThumb(int cell, int min, int max, int cells) {
  if (cells <= 1 || max <= min) return min;
  cell = std::clamp(cell, 0, cells - 1);
  return min + (cell * (max - min) + (cells - 1) / 2) / (cells - 1);
}

BarPart BarPartAt(int cell, int length, int thumb) {
  if (cell <= 0) return BarPart::Back;
  if (cell >= length - 1) return BarPart::Forward;
  // The first arrow takes cell 0, so one is taken off before comparing: with length 10 and thumb
  // 3, cell 4 is the thumb.
  if (cell - 1 < thumb) return BarPart::PageBack;
  if (cell - 1 > thumb) return BarPart::PageForward;
  return BarPart::Thumb;
}

}  // namespace look
