// ORVALENT.CFG: the panel's list choices, trace switches and scroll positions
// as one line of twelve whole numbers in the current directory.
#pragma once
#include <vector>

#include "panel/settings_parser.h"
#include "platform/forms/forms.h"

namespace panel {

inline const char* const kSettingsFile = "ORVALENT.CFG";

// Puts the file's twelve numbers into the panel's controls. A damaged file is
// applied not at all: the panel keeps its state and a WARNING names the fault.
void ReadSettingsFile(plat::Form& ray1);

// The twelve controls in the file's order, with what each accepts.
std::vector<AcceptedRange> AcceptedRanges(plat::Form& ray1);

void Wr_Cfg_Cmd_Click();

}  // namespace panel
