// The panel's lists, text boxes, check boxes and scroll bars as they stand,
// taken whole and put back whole: what the road from a failed batch's box to
// the editor and back keeps of the panel that TRACE read.
#pragma once
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace panel {

// One control as it stands: a list's choice with its text, chosen or typed;
// a check box's or scroll bar's value; a text box's text.
struct ControlSetting {
  std::string control;
  int listIndex = -1;
  int value = 0;
  std::string text;
};
using PanelSettings = std::vector<ControlSetting>;

PanelSettings PanelSettingsOf(const plat::Form& ray1);
// Into a panel just loaded, whose lists hold their items again.
void PutBack(const PanelSettings& settings, plat::Form& ray1);

}  // namespace panel
