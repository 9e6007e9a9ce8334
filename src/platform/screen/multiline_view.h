// The look of a multi-line text box: its text inside the border, a vertical
// scroll bar at the right and a horizontal one at the bottom; how it is
// drawn and what keys and the mouse do in it.
#pragma once
#include "platform/forms.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace look {

struct MultiLineRects {
  Rect text, vbar, hbar;
};
MultiLineRects MultiLineParts(const plat::Control& box);

// How far the view can scroll: the last top line and the last first cell.
int MaxTopLine(const plat::Control& box);
int MaxLeftCell(const plat::Control& box);

// Brings the caret into the view after it moved; the view stays put else.
void FollowCaret(const plat::Control& box);

void DrawMultiLine(Grid& grid, const plat::Control& box, bool focused);

bool MultiLineKey(plat::Control& box, const Input& in);
// Presses, drags, releases and the wheel; a drag that began in the text
// goes on selecting outside the box.
void MultiLineMouse(plat::Control& box, const Input& in);

}  // namespace look
