// The scene text editor Filexxx and its event procedures.
#pragma once
#include "platform/forms.h"

namespace workfiles {

plat::Form& Filexxx();

void Filexxx_Load();
void Command1_Click();  // CUT
void Command2_Click();  // COPY
void Command3_Click();  // PASTE
void Command4_Click();  // Return to Control
void Command5_Click();  // CANCEL
void Command6_Click();  // RENAME
void Command7_Click();  // SAVE FILE

}  // namespace workfiles
