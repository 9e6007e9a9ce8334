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

// Esc: the form's cancel button, where it has one; false where none.
bool PressCancel(plat::Form& form);

}  // namespace look
