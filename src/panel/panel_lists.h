// The four lists of the main panel, filled at every load.
#pragma once
#include "platform/forms/forms.h"

namespace panel {

// The resolution list's last item, which stands for no resolution yet.
inline constexpr const char* kUserDefined = "User Defined  ";

void FillLists(plat::Form& ray1);

}  // namespace panel
