// The box after a batch, local or on Slurm: the scenes that failed, each
// with the tracer's first error, where the batch was stopped, a log that
// could not be written, and the editor offered at the first error that
// stands in a scene of the image directory.
#pragma once
#include <string>
#include <vector>

#include "platform/process/kept_output.h"

namespace panel {

struct FailedScene {
  std::string what;                      // the scene and how it failed: "CHESS.POV (exit status 1)"
  const plat::KeptOutput* output = nullptr;  // where its first error is looked for; none for no output
};

// stopped: a line on where the batch was stopped, shown whatever else is; or empty.
void ReportBatch(const std::vector<FailedScene>& failures, const std::string& stopped,
                 const std::string& logFault);

}  // namespace panel
