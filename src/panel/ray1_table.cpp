/*
 * Describes the main panel as data: one table of controls, one that ties control events to
 * handlers, and one for the function keys. The form calls Ray1_Load when it loads, and the
 * handlers then look up controls by the names used here. Most handlers belong to the panel's own
 * event procedures, while those for Write .CFG, TRACE and F3 are declared with the settings and
 * trace code. The combo and check boxes have no handler in the event table, so their state simply
 * stays in the control.
 */
#include "panel/ray1.h"
#include "panel/settings_file.h"
#include "trace/last_images.h"
#include "trace/trace_run.h"

#include "platform/forms/table_words.h"

namespace panel {

using namespace plat;
using namespace plat::table_words;

// The form is made on the first call, not at program start, so main can set the Slurm choice
// first. The handlers call Ray1() themselves, so none of them may run while the form is still
// being constructed: entering the initialisation of a static again from within it is undefined
// behaviour. A control renamed here must be renamed in the event table below, in the event
// procedures and, for the four combos, in the lists that FillLists adds.
Form& Ray1() {
  // Rows and columns count from 0 on a form of 25 by 80, and several controls fit with no column
  // to spare. Slurm_Lbl starts at column 2 and is 51 wide, so it ends at column 52, right before
  // Label16 at 53. Tr_Cmplt_Lbl has columns 18 to 20 between "Trace" and "Complete.", which leaves
  // three characters for its number. The tab numbers run from 0 to 46, each used once but not in
  // row order: Aa_Scl has 26 and Qual_Scroll 31. A new control would take 47.
  static Form form(
      FormSpec{"Ray1", "ORVALENT 1.2", 0, 0, 25, 80, 2, 7, 0},
      {
          // name            kind           top left  h   w  tab back  fore  caption or initial text        options
          {"Label1",         Label,           1,   0, 1, 24,  0,  14,    0, ">>>  Library Paths   <<<",     Centred()},
          {"Label2",         Label,           3,   0, 1,  6,  1,   7,    0, "Incl:",                        LeftAligned()},
          {"Label3",         Label,           6,   0, 1,  9,  2,   7,    0, "Image:",                       LeftAligned()},
          {"Incl_Txt",       TextBox,         2,   6, 3, 18,  3,   7,    0, "",                             SingleLineBordered()},
          {"Img_Txt",        TextBox,         5,   6, 3, 18,  4,   7,    0, "",                             SingleLineBordered()},
          {"Label4",         Label,          12,   0, 1, 24,  5,  14,    0, ">>>    Work File     <<<",     Centred()},
          {"Label5",         Label,          14,   0, 1,  6,  6,   7,    0, "File:",                        LeftAligned()},
          {"File_Txt",       TextBox,        13,   5, 3, 15,  7,   7,    0, "",                             SingleLineBordered()},
          {"B_Fil_Cmd",      CommandButton,  13,  20, 3,  4,  8,   9, None, "Browse"},
          {"B_Path_Cmd",     CommandButton,   8,   8, 3, 11,  9,   9, None, "Browse"},
          {"Ex_Cmd",         CommandButton,  20,  32, 3, 12, 10,   2, None, "Exit"},
          {"Dis_Cmb",        DropDownCombo,   3,  28, 1, 19, 11,  15,    0, "Click Arrow"},
          {"Label6",         Label,           1,  28, 1, 19, 12,  14,    0, ">> Display Card <<",           Centred()},
          {"Pal_Cmb",        DropDownCombo,   7,  28, 1, 19, 13,  15,    0, "Click Arrow"},
          {"Label7",         Label,           5,  28, 1, 19, 14,  14,    0, ">>   Pallette   <<",           Centred()},
          {"Res_Cmb",        DropDownCombo,  11,  28, 1, 19, 15,  15,    0, "Click Arrow"},
          {"Label8",         Label,           9,  28, 1, 19, 16,  14,    0, ">>  Resolution  <<",           Centred()},
          {"For_Cmb",        DropDownCombo,  15,  28, 1, 19, 17,  15,    0, "Click Arrow"},
          {"Label9",         Label,          13,  28, 1, 19, 18,  14,    0, ">>  File Format <<",           Centred()},
          {"Label10",        Label,           1,  52, 1, 19, 19,  14,    0, ">  Trace Options  <",          Centred()},
          {"Dis_Tr_Chk",     CheckBox,        3,  52, 1, 21, 20,   7,    0, "Display Trace",                Unchecked()},
          {"Verb_Chk",       CheckBox,        4,  52, 1, 21, 21,   7,    0, "Verbose On",                   Unchecked()},
          {"Pr_Ex_Chk",      CheckBox,        5,  52, 1, 21, 22,   7,    0, "Prompt prior exit",            Unchecked()},
          {"En_Ex_Chk",      CheckBox,        6,  52, 1, 21, 23,   7,    0, "Early Exit On",                Unchecked()},
          {"Con_Tr_Chk",     CheckBox,        7,  52, 1, 21, 24,   7,    0, "Continue Trace",               Unchecked()},
          {"Buf_Chk",        CheckBox,        8,  52, 1, 21, 25,   7,    0, "Save Buffer On",               Unchecked()},
          {"Qual_Scroll",    HScrollBar,     10,  59, 1, 12, 31, None, None, "",                            ScrollRange(0, 9, 1, 1, 0)},
          {"Aa_Scl",         HScrollBar,     13,  59, 1, 13, 26, None, None, "",                            ScrollRange(0, 10, 1, 1, 0)},
          {"Qual_Txt",       TextBox,         9,  73, 3,  5, 27,   7,    0, "0",                            SingleLineBordered()},
          {"Aa_Txt",         TextBox,        12,  73, 3,  5, 28,   7,    0, "0.0",                          SingleLineBordered()},
          {"Label11",        Label,          10,  51, 1,  7, 29,  14,    0, "Quality",                      LeftAligned()},
          {"Label12",        Label,          13,  51, 1,  7, 30,  14,    0, "Anti-Al",                      LeftAligned()},
          {"Tr_Cmd",         CommandButton,  20,  17, 3, 12, 32,   2, None, "TRACE"},
          {"Wr_Cfg_Cmd",     CommandButton,  20,   2, 3, 12, 33,   2, None, "Write .CFG"},
          {"Label13",        Label,          17,  13, 1,  5, 34,  11,    0, "Trace",                        LeftAligned()},
          {"Tr_Cmplt_Lbl",   Label,          17,  18, 1,  3, 35,  11,    4, " 0",                           Centred()},
          {"Label14",        Label,          17,   2, 1,  9, 36,   6,    0, "MESSAGE:",                     LeftAligned()},
          {"Label15",        Label,          17,  21, 1, 10, 37,  11,    0, "Complete.",                    LeftAligned()},
          {"Start_End_Chk",  CheckBox,       16,  53, 1, 23, 38,   7,    0, "Set Start/End Lines",          Unchecked()},
          {"End_Line_Txt",   TextBox,        17,  70, 3,  7, 39,   7,    0, "",                             SingleLineBordered()},
          {"St_Line_Txt",    TextBox,        17,  57, 3,  7, 40,   7,    0, "",                             SingleLineBordered()},
          {"Label16",        Label,          18,  53, 1,  4, 41,  14,    0, "St:",                          LeftAligned()},
          {"Label17",        Label,          18,  66, 1,  4, 42,  14,    0, "End:",                         LeftAligned()},
          {"Help_Cmd",       CommandButton,  20,  57, 3,  8, 43,   6, None, "Help"},
          {"About_Cmd",      CommandButton,  20,  68, 3,  9, 44,   6, None, "About"},
          // Where TRACE goes to Slurm: the choice, then the job's state and the keys that stop it.
          {"Slurm_Lbl",      Label,          18,   2, 1, 51, 45,   7,    0, "",                             LeftAligned()},
          {"Slurm_Keys_Lbl", Label,          19,   2, 1, 51, 46,   7,    0, "",                             LeftAligned()},
      },
      {
          {"Help_Cmd", Event::Click, Help_Cmd_Click},
          {"Ex_Cmd", Event::Click, Ex_Cmd_Click},
          {"About_Cmd", Event::Click, About_Cmd_Click},
          {"B_Path_Cmd", Event::Click, B_Path_Cmd_Click},
          {"Wr_Cfg_Cmd", Event::Click, Wr_Cfg_Cmd_Click},
          {"Qual_Scroll", Event::Change, Qual_Scroll_Change},
          {"Aa_Scl", Event::Change, Aa_Scl_Change},
          {"B_Fil_Cmd", Event::Click, B_Fil_Cmd_Click},
          {"Tr_Cmd", Event::Click, Tr_Cmd_Click},
      },
      Ray1_Load,
      {
          {FormKey::F1, Help_Cmd_Click},
          {FormKey::F2, Ray1_F2_Key},
          {FormKey::F3, Ray1_F3_Key},
      },
      "F1 Help  F2 Last run  F3 Preview", Ray1_Status);
  // Callers share this one object and must not delete it. It also outlasts Unload: the Browse
  // handlers unload the panel, and a later Show from the library paths form works on the same
  // object, with Ray1_Load filling it anew. Ray1_Status is handed over above as a function, not as
  // a finished text, and Ray1_Load calls the same function for Slurm_Lbl, so both places take
  // their wording from the current Slurm choice.
  return form;
}

}  // namespace panel
