// The look of a multi-line text box: its text inside the border, a vertical
// scroll bar at the right and a horizontal one at the bottom; how it is
// drawn and what keys and the mouse do in it (its kind's look,
// MultiLineTextBoxLook, is in multiline_view.cpp). A drag that began in the
// text or on a thumb goes on outside the box.
#pragma once
#include "platform/forms/forms.h"
#include "platform/screen/geometry.h"

namespace look {

struct MultiLineRects {
  Rect text, vbar, hbar;
};
MultiLineRects MultiLineParts(const plat::Control& box);

// How far the view can scroll: the last top line and the last first cell.
int MaxTopLine(const plat::Control& box);
int MaxLeftCell(const plat::Control& box);

// The view as the box shows it: the stored one, brought to the caret when
// the caret moved, kept within the text. Drawing and hit-testing both use
// it, so what a click lands on never depends on when the box was drawn.
plat::MultiLineText::View ShownView(const plat::Control& box);

}  // namespace look
