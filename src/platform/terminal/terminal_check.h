// Whether the program can run in the terminal it was started in: both
// standard input and output a terminal whose type is known and that can
// place the cursor. Asked before anything is drawn.
#pragma once
#include <optional>
#include <string>

namespace terminal {

// What stands in the way, as a one-line message; nothing when all is well.
std::optional<std::string> TerminalProblem();

}  // namespace terminal
