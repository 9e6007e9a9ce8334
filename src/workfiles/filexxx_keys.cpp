#include "platform/forms/frontend.h"
#include "workfiles/filexxx.h"

namespace workfiles {

// The panel has the mouse, so the terminal pastes its own selection only
// with Shift: a plain middle click comes to the panel and is dropped.
void Filexxx_F1_Key() {
  plat::KeysBox(
      "Key                    Action\r\n"
      "---                    ------\r\n"
      "Arrows, PgUp, PgDn     move the caret\r\n"
      "Home, End              to the line's start, end\r\n"
      "Ctrl+Home, Ctrl+End    to the text's start, end\r\n"
      "Ctrl+Left, Ctrl+Right  a word left, right\r\n"
      "Shift with a move      select\r\n"
      "Ctrl+Z, Ctrl+Y         undo, redo\r\n"
      "Ctrl+F, F3, Ctrl+R     find, find next, replace\r\n"
      "Ctrl+G, Ctrl+S         go to a line, save\r\n"
      "Ctrl+]                 to the matching bracket\r\n"
      "Tab, Shift+Tab         to the buttons and back\r\n"
      "Enter, Space           press the focused button\r\n"
      "\r\n"
      "Mouse                  Action\r\n"
      "-----                  ------\r\n"
      "Click, drag            place the caret, select\r\n"
      "Wheel, scroll bars     scroll\r\n"
      "Shift+middle click     paste the terminal's selection");
}

}  // namespace workfiles
