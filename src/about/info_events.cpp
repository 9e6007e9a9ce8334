#include "about/info.h"
#include "platform/forms/frontend.h"

namespace about {

namespace {
// Half of what is left, to the nearest cell; an exact half to the even one.
// In whole numbers: the panel calls nothing of libm, which is then not loaded.
int Centred(int screen, int size) {
  int left = screen - size, half = left / 2;
  if (left % 2 != 0 && half % 2 != 0) half += left > 0 ? 1 : -1;
  return half;
}
}  // namespace

void Info_Load() {
  plat::Form& f = Info();
  plat::TheDesktop().colours[plat::kAccessKeyColour] = 4;
  plat::ScreenSize screen = plat::TheFrontend().Screen();
  // Centred on the screen is centred on the panel too, which stands in the
  // middle of a larger screen.
  int left = Centred(screen.cols, f.Width());
  f.PlaceOnScreen(Centred(screen.rows, f.Height()), left);
}

// OK
void Command1_Click() { Info().Unload(); }

void Info_F1_Key() {
  plat::KeysBox(
      "Key                    Action\r\n"
      "---                    ------\r\n"
      "Enter, Space           OK: close the box\r\n"
      "\r\n"
      "Mouse                  Action\r\n"
      "-----                  ------\r\n"
      "OK                     close the box\r\n"
      "The panel beside it    the panel, in front of the box");
}

}  // namespace about
