// What every list shares, the combos' lists with the list kinds: keys that
// move the marked item (arrows, pages, Home and End, and typed characters
// that find an item), the wheel that scrolls the window, the item under a
// row, and the rows drawn with their mark.
#pragma once
#include "platform/forms/forms.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace look {

bool ListKey(plat::ItemList& list, const Input& in);
bool ListWheel(plat::ItemList& list, const Input& in);
int ListItemAt(const plat::ItemList& list, const Rect& rows, int row);  // -1 for none

// The rows of a list in its window; the marked item in the mark colours.
void DrawItemRows(Grid& grid, const Rect& rows, const plat::ItemList& list, int fore, int back,
                  int markFore, int markBack, Cell::Standout markStandout = Cell::Reversed);
// A control's list rows; its marked row stands out more while it has the focus.
void DrawListRows(Grid& grid, const Rect& rows, const plat::Control& c, bool focused);

// Moves the mark of a list that is always open; a move chooses the item.
bool OpenListMove(plat::Control& c, const Input& in);
// A press on a row of a list that is always open chooses its item.
void PressOnList(plat::Control& c, const Input& in);

}  // namespace look
