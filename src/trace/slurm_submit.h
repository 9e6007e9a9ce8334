// TRACE on Slurm up to a running job: the scenes' command lines as a local
// TRACE builds them, their rows in bands, the job array submitted held, its
// work directory written, then let go.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cluster/job_dir.h"
#include "trace/trace_run.h"

namespace panel {

// The batch that runs now, or none after a WARNING (nothing is left
// submitted then) or for an empty work list.
std::optional<cluster::ClusterBatch> SubmitToSlurm(const TraceSettings& settings,
                                                   const std::vector<std::string>& libraryDirs);

}  // namespace panel
