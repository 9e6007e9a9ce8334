/*
 * Describes the library paths form as data: its controls, the events that call the handlers, the
 * load procedure and the F1 key. The handlers find the controls again by the names given here, so
 * a name must be changed in both places.
 */
#include "libpaths/dirpath.h"

#include "platform/forms/table_words.h"

namespace libpaths {

using namespace plat;
using namespace plat::table_words;

Form& Dirpath() {
  // Include starts as the chosen option, so until Image is picked a directory change goes to the
  // include path. The two option buttons lie in Frame1 and their positions count from it, not from
  // the form: ImDir_Opt at 3, 1 would otherwise lie on Dir1. The tab numbers 0 to 11 are each used
  // once, though not in row order.
  static Form form(
      FormSpec{"Dirpath", "LIBRARY PATHS", 3, 3, 18, 74, 2, 7, 0},
      {
          // name              kind           top left  h   w  tab back  fore  caption or initial text   in, options
          {"Dir1",             DirectoryList,   2,   0, 14, 22,  0,   7,    0, ""},
          {"Label1",           Label,           1,   1, 1, 20,  1,  14,    0, "Select Directories",   Centred()},
          {"Label2",           Label,           1,  33, 1, 22,  2,  11,    0, "Directories Selected", Centred()},
          {"InDir_Sel_Txt",    TextBox,         3,  41, 3, 29,  4,   7,    0, "",                     SingleLineBordered()},
          {"Ok_Dir_Sel_Cmd",   CommandButton,  13,  26, 3, 21,  3,  12, None, "Return to Control"},
          {"Frame1",           Frame,           3,  25, 6, 16,  5,   7,    0, ""},
          {"InDir_Opt",        OptionButton,    0,   1, 1, 12,  6,   7,    0, "Include",              Chosen().In("Frame1")},
          {"ImDir_Opt",        OptionButton,    3,   1, 1, 12,  7,   7,    0, "Image",                NotChosen().In("Frame1").NoTabStop()},
          {"ImDir_Sel_Txt",    TextBox,         6,  41, 3, 29,  8,   7,    0, "",                     SingleLineBordered()},
          {"Can_Dir_Sel_Cmd",  CommandButton,  13,  48, 3, 12,  9,   7, None, "Cancel"},
          {"WriteDef_Cmd",     CommandButton,   9,  26, 3, 12, 10,  13, None, "Write .DEF"},
          {"Help_Cmd",         CommandButton,   9,  52, 3,  8, 11,   6, None, "Help"},
      },
      {
          {"Dir1", Event::Change, Dir1_Change},
          {"Ok_Dir_Sel_Cmd", Event::Click, Ok_Dir_Sel_Cmd_Click},
          {"Can_Dir_Sel_Cmd", Event::Click, Can_Dir_Sel_Cmd_Click},
          {"WriteDef_Cmd", Event::Click, WriteDef_Cmd_Click},
          {"Help_Cmd", Event::Click, Help_Cmd_Click},
      },
      Dirpath_Load,
      {
          {FormKey::F1, Help_Cmd_Click},
      },
      "F1 Help");
  return form;
}

}  // namespace libpaths
