/*
 * Lays out the log view as tables: the log box, the Close button, the caption line and the
 * handlers for load, F1 and Ctrl+Home.
 */
#include "lastrun/lastrun.h"

#include "platform/forms/table_words.h"

namespace lastrun {

using namespace plat;
using namespace plat::table_words;

Form& Lastrun() {
  // Built on the first call and then kept, so the handlers, which call Lastrun() themselves, reach
  // this same form.
  static Form form(
      FormSpec{"Lastrun", "Last run", 1, 0, 23, 80, 2, 7, 0},
      {
          // name       kind              top left  h   w  tab back  fore  caption         options
          {"Text1",     MultiLineTextBox,    3,   0, 18, 78,  0,   1,   15, "",            Locked()},
          {"Command1",  CommandButton,       0,  65,  3, 12,  1,   3, None, "Close",       CancelButton()},
          {"Label1",    Label,               1,   1,  1, 62,  2,   7,    0, "ORVALENT.LOG", LeftAligned()},
      },
      {
          {"Command1", Event::Click, Command1_Click},
      },
      Lastrun_Load,
      {
          {FormKey::F1, Lastrun_F1_Key},
          {FormKey::CtrlHome, Lastrun_CtrlHome_Key},
      },
      "F1 Keys  Esc Close");
  return form;
}

}  // namespace lastrun
