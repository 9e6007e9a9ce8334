// The log as the terminal showed it while the tracer ran: a carriage return
// inside a line (povray's progress counter) went back to the line's start,
// so of such a line only what was written after the last return was left.
#pragma once
#include <string>
#include <string_view>

namespace lastrun {

std::string ShownLog(std::string_view log);

}  // namespace lastrun
