// The About box Info and its event procedures.
#pragma once
#include "platform/forms/forms.h"

namespace about {

plat::Form& Info();

void Info_Load();
void Command1_Click();  // OK
void Info_F1_Key();     // the box's keys and mouse

}  // namespace about
