// Where forms and controls stand on the screen, in cells.
#pragma once
#include "platform/forms/forms.h"

namespace look {

struct Rect {
  int row = 0, col = 0, height = 0, width = 0;
  bool Contains(int r, int c) const {
    return r >= row && r < row + height && c >= col && c < col + width;
  }
};

// The forms are laid out on a desktop of 80x25 cells. A larger screen shows
// it centred, to the cell below and right of the middle where the margins
// are odd; a smaller one at its top left corner.
constexpr int kDesktopCols = 80, kDesktopRows = 25;
Rect DesktopRect(const plat::ScreenSize& screen);
Rect ScreenRect(const plat::ScreenSize& screen);

// Where a form stands on the desktop's screen: on the desktop (or where its
// Load placed it on the screen, moved with the desktop since), moved up and
// left as far as there is room where it would pass the screen's edge. A form taller than the screen
// stands at its top and loses its bottom rows.
Rect FormRect(const plat::Form& form);
Rect ClientRect(const plat::Form& form);  // inside the border
// A control in a frame stands in the frame's client area, inside its border.
Rect ControlRect(const plat::Control& control);
Rect FrameClientRect(const plat::Control& frame);
// The rows of a list: a drop-down's open list below it, a simple combo's
// below its edit field, a directory or file list's inside its border.
Rect ListRect(const plat::Control& list);

// The one-row field where an editable text is shown and its caret moves.
Rect EditRect(const plat::Control& control);

// A scroll bar: its track lies between the two arrow cells.
int TrackCells(const plat::Control& bar);
int ThumbCell(const plat::Control& bar);  // 0-based within the track
// The thumb's cell in a track of that many cells for a value in [min, max].
int ThumbFor(int value, int min, int max, int cells);
// The value whose thumb stands at that cell of the track: where a dragged
// thumb puts the bar.
int ValueAtThumb(int cell, int min, int max, int cells);

// What a cell of a scroll bar does, counted from its first arrow.
enum class BarPart { Back, PageBack, Thumb, PageForward, Forward };
BarPart BarPartAt(int cell, int length, int thumb);

}  // namespace look
