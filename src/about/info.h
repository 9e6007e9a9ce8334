// The About box Info and its event procedures.
#pragma once
#include "platform/forms.h"

namespace about {

plat::Form& Info();

void Info_Load();
void Command1_Click();  // OK

}  // namespace about
