/*
 * Describes the work files form as tables of controls, click events and keys, and builds it from
 * them. Controls are known by name, so a name must be the same in the control table, in the event
 * table and in the procedures that look it up.
 */
#include "workfiles/filepath.h"

#include "platform/forms/table_words.h"

namespace workfiles {

using namespace plat;
using namespace plat::table_words;

Form& Filepath() {
  // Built at the first call and kept until the program ends, so every caller gets the same form.
  // Filepath_Load calls Filepath() itself and so must not run while this object is still being
  // constructed. The tab numbers run from 0 to 9 without a repeat, but not in row order: File_Cmb,
  // in the fourth row, has 6.
  static Form form(
      FormSpec{"Filepath", "WORK FILES", 2, 9, 20, 63, 2, 7, 0},
      {
          // name              kind           top left  h   w  tab back  fore  caption               options
          {"File1",            FileListBox,     2,   0, 16, 20,  0,   7,    0, ""},
          {"Label1",           Label,           1,   4,  1, 13,  1,  14,    0, "Select File",        Centred()},
          {"Label2",           Label,           1,  38,  1, 18,  2,  11,    0, "File(s) Selected",   Centred()},
          {"File_Cmb",         SimpleCombo,     3,  38,  7, 19,  6,   7,    0, ""},
          {"Can_Fil_Sel_Cmd",  CommandButton,  15,  48,  3, 12,  3,   7, None, "Cancel"},
          {"Ok_Fil_Sel_Cmd",   CommandButton,  15,  22,  3, 23,  4,  12, None, "Return to Control"},
          {"Fil_Ed_Cmd",       CommandButton,  11,  23,  3, 12,  5,   2, None, "Edit"},
          {"Add_Cmd",          CommandButton,   3,  23,  3, 12,  7,   4, None, "Add"},
          {"Rem_Cmd",          CommandButton,   7,  23,  3, 12,  8,   4, None, "Remove"},
          {"Help_Cmd",         CommandButton,  11,  51,  3,  8,  9,   6, None, "Help"},
      },
      {
          {"Add_Cmd", Event::Click, Add_Cmd_Click},
          {"Rem_Cmd", Event::Click, Rem_Cmd_Click},
          {"Can_Fil_Sel_Cmd", Event::Click, Can_Fil_Sel_Cmd_Click},
          {"Ok_Fil_Sel_Cmd", Event::Click, Ok_Fil_Sel_Cmd_Click},
          {"Fil_Ed_Cmd", Event::Click, Fil_Ed_Cmd_Click},
          {"Help_Cmd", Event::Click, Help_Cmd_Click},
      },
      Filepath_Load,
      {
          {FormKey::F1, Help_Cmd_Click},
      },
      "F1 Help");
  return form;
}

}  // namespace workfiles
