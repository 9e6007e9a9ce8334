// Keys and mouse reports turned into acts on the controls of the shown forms.
#pragma once
#include "platform/forms/forms.h"
#include "platform/screen/input.h"

namespace look {

void Dispatch(plat::Desktop& desktop, const Input& in);

// What a press at a cell lands on, for telling double clicks apart.
PressTarget PressTargetAt(plat::Desktop& desktop, int row, int col);

// Whether a burst of typing with tabs and line ends is taken as a paste:
// it is where the focus is in a multi-line text.
bool TakesBursts(const plat::Desktop& desktop);
// Whether Ctrl-Z stops the program as in a shell. Where the form in front
// binds it (the editor undoes with it) it never does, not even in a box that
// form opened; elsewhere a multi-line text with the focus undoes with it.
bool SuspendsOnCtrlZ(const plat::Desktop& desktop, bool boxUp);

// What every list control shares: keys that move the marked item (arrows,
// pages, Home and End, and typed characters that find an item), the wheel
// that scrolls the window, and the item under a row (-1 for none).
struct Rect;
bool ListKey(plat::ItemList& list, const Input& in);
bool ListWheel(plat::ItemList& list, const Input& in);
int ListItemAt(const plat::ItemList& list, const Rect& rows, int row);

}  // namespace look
