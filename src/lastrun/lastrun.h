// The Last run view Lastrun: the last batch's log, read only, over the panel.
#pragma once
#include <cstddef>

#include "platform/forms/forms.h"

namespace lastrun {

plat::Form& Lastrun();

// What the view shows of a longer log when it opens: its end. Ctrl+Home
// reads all of it, up to kLargestShown bytes (the last of them beyond that).
constexpr size_t kShownBytes = 65535;
constexpr size_t kLargestShown = 64u << 20;

void Lastrun_Load();
void Lastrun_CtrlHome_Key();  // the whole log, from its start
void Command1_Click();  // Close
void Lastrun_F1_Key();  // the view's keys and mouse

}  // namespace lastrun
