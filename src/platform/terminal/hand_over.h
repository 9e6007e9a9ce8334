// A program run on the terminal as the shell had it: its banner before, the
// shell's settings put back after it whatever it left, and after a failed
// run the note and the wait for Enter.
#pragma once
#include "platform/forms/frontend.h"

namespace terminal {

// The caller has given the terminal back to the shell's mode and takes it
// again afterwards.
plat::ChildRunEnd RunOnShellTerminal(const plat::ChildRun& run);

}  // namespace terminal
