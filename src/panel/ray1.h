// The main panel Ray1 and its event procedures.
#pragma once
#include <string>

#include "platform/forms/forms.h"

namespace panel {

plat::Form& Ray1();

void Ray1_Load();
void Help_Cmd_Click();
void Ex_Cmd_Click();
void About_Cmd_Click();
void Ray1_F2_Key();  // the Last run view
std::string Ray1_Status();  // where TRACE goes to Slurm, at the bottom border's right end
void B_Path_Cmd_Click();
void Qual_Scroll_Change();
void Aa_Scl_Change();
void B_Fil_Cmd_Click();

}  // namespace panel
