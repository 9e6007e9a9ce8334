// The library paths form Dirpath and its event procedures.
#pragma once
#include "platform/forms/forms.h"

namespace libpaths {

plat::Form& Dirpath();

void Dirpath_Load();
void Dir1_Change();
void Ok_Dir_Sel_Cmd_Click();
void Can_Dir_Sel_Cmd_Click();
void WriteDef_Cmd_Click();
void Help_Cmd_Click();

}  // namespace libpaths
