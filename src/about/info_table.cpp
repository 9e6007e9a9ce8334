/*
 * Builds the About box out of tables (its frame, controls, click and key bindings and load
 * procedure) and hands out the one form made from them.
 */
#include "about/info.h"

#include "platform/forms/table_words.h"

namespace about {

using namespace plat;
using namespace plat::table_words;

Form& Info() {
  // Made on the first call and kept until the program ends, so Info_Load and Command1_Click, which
  // call Info() again, work on this same form.
  static Form form(
      FormSpec{"Info", "About Orvalent 1.2", 3, 15, 15, 63, 1, 3, 0},
      {
          // name       kind           top left  h   w  tab back  fore  caption                                   options
          {"Command1",  CommandButton,  10,  24, 3, 12,  0,   3, None, "OK"},
          {"Label1",    Label,           1,   0, 1, 61,  1,   7,    0, "Orvalent, designed in C++ with ncurses", Centred()},
          {"Label2",    Label,           3,   8, 1, 43,  2,   2,    0, "Written by the Orvalent developers",     Centred()},
          {"Label3",    Label,           5,  10, 1, 39,  3,  14,    0, "Contact: developers@orvalent.org",       Centred()},
          {"Label4",    Label,           7,  17, 1, 23,  4,   3,    1, "Version 1.2 - 4/7/93",                   Centred()},
      },
      {
          {"Command1", Event::Click, Command1_Click},
      },
      Info_Load,
      {
          {FormKey::F1, Info_F1_Key},
      },
      "F1 Keys  Enter OK");
  return form;
}

}  // namespace about
