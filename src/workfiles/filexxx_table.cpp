/*
 * Builds the editor's form from tables: one of controls, one of click handlers, the load routine
 * and one of form keys. The event table finds its control by the name string, so a control renamed
 * in the first table must be renamed in the second too. Ctrl+S and the SAVE FILE button share
 * Command7_Click, so both take the same path to the disk.
 */
#include "workfiles/filexxx.h"

#include "platform/forms/table_words.h"

namespace workfiles {

using namespace plat;
using namespace plat::table_words;

// The form is made at the first call and the same object comes back from later ones, so callers
// may compare its address and keep references to it.
Form& Filexxx() {
  // Positions are plain cells, so a wider button has to be checked against its neighbour: SAVE
  // FILE covers columns 0 to 10 and RENAME starts at 12. The tab column sets the focus order apart
  // from the place on the screen: Command4 comes before Command5 though it stands to the right of
  // it.
  static Form form(
      FormSpec{"Filexxx", "Filexxx", 2, 0, 23, 79, 2, 7, 0},
      {
          // name       kind              top left  h   w  tab back  fore  caption               options
          {"Text1",     MultiLineTextBox,    4,   0, 17, 77,  0,   6,    0, ""},
          {"Command1",  CommandButton,      1,  26,  3,  5,  1,   7, None, "CUT"},
          {"Command2",  CommandButton,      1,  32,  3,  6,  2,   7, None, "COPY"},
          {"Command3",  CommandButton,      1,  39,  3,  7,  3,   7, None, "PASTE"},
          {"Command4",  CommandButton,      1,  57,  3, 19,  4,  12, None, "Return to Control"},
          {"Command5",  CommandButton,      1,  47,  3,  8,  5,   7, None, "CANCEL"},
          {"Command6",  CommandButton,      1,  12,  3, 10,  6,   3, None, "RENAME"},
          {"Command7",  CommandButton,      1,   0,  3, 11,  7,   3, None, "SAVE FILE"},
      },
      {
          {"Command1", Event::Click, Command1_Click},
          {"Command2", Event::Click, Command2_Click},
          {"Command3", Event::Click, Command3_Click},
          {"Command4", Event::Click, Command4_Click},
          {"Command5", Event::Click, Command5_Click},
          {"Command6", Event::Click, Command6_Click},
          {"Command7", Event::Click, Command7_Click},
      },
      Filexxx_Load,
      {
          {FormKey::F1, Filexxx_F1_Key},
          {FormKey::CtrlF, Filexxx_Find},
          {FormKey::F3, Filexxx_FindNext},
          {FormKey::CtrlG, Filexxx_GoToLine},
          {FormKey::CtrlZ, Filexxx_Undo},
          {FormKey::CtrlY, Filexxx_Redo},
          {FormKey::CtrlS, Command7_Click},
          {FormKey::CtrlR, Filexxx_Replace},
          {FormKey::CtrlRightBracket, Filexxx_MatchBracket},
      },
      "F1 Keys  Ctrl+F Find  Ctrl+G Line  Ctrl+Z Undo", Filexxx_Position);
  return form;
}

}  // namespace workfiles
