// The errors in what the ray tracer (Debian's povray 3.7) writes: the first
// of them, with the file and line it names.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/process/kept_output.h"

namespace plat {

struct TracerError {
  std::string message;  // the tracer's line, with the lines it was wrapped onto
  std::string file;     // as the tracer names it; empty when it names none
  long line = 0;        // 1 for the first; 0 when it names none
};

// The first error line of the output (parse errors, files not found, option
// errors, the render's errors: photon maps, the output and state files, a
// full disk), joined again where the tracer wrapped it; else the first of
// the general lines that only say that the parser or the render failed
// ("Fatal error in renderer: ...", "Render failed"); none when there is none.
// The notices that the tracer writes before an error or in a run that goes
// on (warnings, the search for a file, the gamma note) are none.
std::optional<TracerError> FirstTracerError(std::string_view output);
// The same in what was kept of the output: where bytes were left out
// between its head and its tail, no line is made of both.
std::optional<TracerError> FirstTracerError(const KeptOutput& output);

}  // namespace plat
