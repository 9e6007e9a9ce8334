// The Last run view Lastrun: the last batch's log, read only, over the panel.
#pragma once
#include <cstddef>

#include "platform/forms.h"

namespace lastrun {

plat::Form& Lastrun();

// What the view shows of a longer log: its end.
constexpr size_t kShownBytes = 65535;

void Lastrun_Load();
void Command1_Click();  // Close
void Lastrun_F1_Key();  // the view's keys and mouse

}  // namespace lastrun
