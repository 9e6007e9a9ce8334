// The scene text editor Filexxx and its event procedures.
#pragma once
#include <string>

#include "platform/forms/forms.h"

namespace workfiles {

plat::Form& Filexxx();

void Filexxx_Load();

// Opens the editor on a file of the image directory with the caret at the
// start of a line (1 for the first); the editor returns to the panel as usual,
// its work list left alone where RAY::editorFromFailureBox is set.
void EditSceneAtLine(const std::string& name, long line);
// After a box or a button the focus goes back to the text, its caret and
// selection as they were: what is typed next goes there, and Enter does not
// press the button again.
void FocusBackInText();
// Puts the editor's caret at the start of a line; past the end, the last line.
void GoToLine(long line);
void Command1_Click();  // CUT
void Command2_Click();  // COPY
void Command3_Click();  // PASTE
void Command4_Click();  // Return to Control
void Command5_Click();  // CANCEL
void Command6_Click();  // RENAME
void Command7_Click();  // SAVE FILE
// The form's keys: Ctrl+F asks what to find, F3 finds it again, Ctrl+G asks
// for a line to go to; Ctrl+Z and Ctrl+Y undo and redo in the text wherever
// the focus is on the form. Each leaves the focus in the text.
void Filexxx_Find();
void Filexxx_FindNext();
// Ctrl+R asks for a text and what replaces it, then whether to replace
// every match at once or ask at each; the replacements are one change.
void Filexxx_Replace();
void Filexxx_GoToLine();
void Filexxx_Undo();
void Filexxx_Redo();
// Ctrl+] puts the caret at the mate of the bracket beside it.
void Filexxx_MatchBracket();
void Filexxx_F1_Key();  // the editor's keys and mouse
// Where the caret is, "Line L, Col C" (1 for the first; columns count
// cells), for the bottom border.
std::string Filexxx_Position();

}  // namespace workfiles
