// Keys and mouse reports turned into acts on the controls of the shown forms.
#pragma once
#include "platform/forms.h"
#include "platform/screen/input.h"

namespace look {

void Dispatch(plat::Desktop& desktop, const Input& in);

// What every list control shares: keys that move the marked item, the wheel
// that scrolls the window, and the item under a row (-1 for none).
struct Rect;
bool ListKey(plat::ItemList& list, const Input& in);
bool ListWheel(plat::ItemList& list, const Input& in);
int ListItemAt(const plat::ItemList& list, const Rect& rows, int row);

}  // namespace look
