// TRACE with `orvalent --slurm`: the batch submitted to Slurm as one job
// array (a task per band of each scene), followed on the panel until every
// task has ended, each scene's bands joined into its image, the log written
// as after a local batch. A panel ended meanwhile follows the job again at
// its next start.
#pragma once
#include <string>
#include <vector>

#include "trace/trace_run.h"

namespace panel {

void TraceOnSlurm(const TraceSettings& settings, const std::vector<std::string>& libraryDirs);

// At the start with --slurm: the batch that ORVALENT.LOG names, if it was
// not followed to its end, is followed again.
void FollowUnfinishedSlurmBatch();

}  // namespace panel
