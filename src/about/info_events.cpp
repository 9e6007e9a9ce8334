#include <cmath>

#include "about/info.h"
#include "platform/frontend.h"

namespace about {

namespace {
// Half of what is left, to the nearest cell; an exact half to the even one.
int Centred(int screen, int size) { return static_cast<int>(std::nearbyint((screen - size) / 2.0)); }
}  // namespace

void Info_Load() {
  plat::Form& f = Info();
  plat::TheDesktop().colours[plat::kAccessKeyColour] = 4;
  plat::ScreenSize screen = plat::TheFrontend().Screen();
  f.left = Centred(screen.cols, f.Width());
  f.top = Centred(screen.rows, f.Height());
}

// OK
void Command1_Click() { Info().Unload(); }

}  // namespace about
