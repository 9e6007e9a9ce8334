// A batch on Slurm and its work directory, .orvalent/<job id>/ in the
// current directory (which the cluster's nodes share): what each task of the
// job array renders, the script every task runs, and what each task leaves
// there (its output, its image, how it ended). The panel reads it back to
// follow the job after a restart.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cluster/bands.h"

namespace cluster {

constexpr const char* kWorkRoot = ".orvalent";

// One task of the job array: one band of one scene.
struct BandTask {
  std::string scene;                // as the work list names it
  std::string commandLine;          // the panel's, as the log shows it
  std::vector<std::string> argv;    // the band's povray run
  std::string image;                // the scene's image, in the current directory; empty for none
  std::string bandImage;            // the band's, in the work directory
  Rows rows;
  int sceneIndex = 0, band = 0, bands = 1;  // counted from 0, 0 and 1
};

struct ClusterBatch {
  std::string jobId;
  std::time_t started = 0;
  size_t scenes = 0;
  std::vector<BandTask> tasks;
};

std::string JobDir(const std::string& jobId);
std::string TaskFile(const std::string& jobId, size_t task, const char* suffix);  // ".out", ".end", ".argv"

// The script every task runs, the same for every batch: it reads its povray
// argv from its task's file, so that no name or option becomes shell code.
std::string TaskScript();
// Writes it under the work root, which it makes where needed, for sbatch to
// take: its path, or why it could not be written.
std::string WriteTaskScript(std::string& path);

// sbatch's argv for the batch's tasks, held until the work directory is
// written; the job's stdout and stderr go to each task's .out file.
struct SbatchSettings {
  std::string partition, timeLimit;
  int cpusPerBand = 1;
};
std::vector<std::string> SbatchArgv(const SbatchSettings& settings, size_t tasks, const std::string& script);

// Writes the work directory of a submitted batch; the fault, or empty.
std::string WriteJobDir(const ClusterBatch& batch);
// The batch of that job as its work directory records it; none, with why.
std::optional<ClusterBatch> ReadJobDir(const std::string& jobId, std::string& why);

// The panel has joined the batch's images and logged its end: a restart
// leaves it alone.
std::string MarkJobDirFinished(const std::string& jobId);
bool JobDirFinished(const std::string& jobId);

}  // namespace cluster
