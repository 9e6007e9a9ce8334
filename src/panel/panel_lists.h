// The four lists of the main panel, filled at every load.
#pragma once
#include "platform/forms.h"

namespace panel {

void FillLists(plat::Form& ray1);

}  // namespace panel
