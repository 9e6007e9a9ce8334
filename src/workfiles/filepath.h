// The work files form Filepath and its event procedures.
#pragma once
#include "platform/forms/forms.h"

namespace workfiles {

plat::Form& Filepath();

void Filepath_Load();
void Add_Cmd_Click();
void Rem_Cmd_Click();
void Can_Fil_Sel_Cmd_Click();
void Ok_Fil_Sel_Cmd_Click();
void Fil_Ed_Cmd_Click();
void Help_Cmd_Click();

}  // namespace workfiles
