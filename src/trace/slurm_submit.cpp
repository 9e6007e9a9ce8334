/*
 * Turns the work list into a Slurm job array: each scene's rows are split into bands, one task per
 * band, and the tasks are submitted held, then released once their work directory is written. The
 * job's id names the band images, so each task's image and final arguments are filled in only
 * after sbatch has answered. A failure on the way warns and yields no batch; from the moment a job
 * id is known, it also runs scancel on the job.
 */
#include "trace/slurm_submit.h"

#include <ctime>

#include "cluster/bands.h"
#include "cluster/job_state.h"
#include "cluster/slurm_choice.h"
#include "platform/forms/frontend.h"
#include "platform/process/captured_run.h"
#include "ray/ray_module.h"
#include "tracer/tracer.h"

namespace panel {

namespace {

using cluster::BandTask;
using cluster::ClusterBatch;

// The options that need the user's terminal, which a node does not have.
TraceSettings WithoutTerminalOptions(const TraceSettings& settings) {
  std::vector<std::string> dropped;
  if (settings.displayTrace) dropped.push_back("Display Trace");
  if (settings.promptExit) dropped.push_back("Prompt prior exit");
  if (!dropped.empty()) {
    // Only two options can be dropped, so when it is not both, dropped[0] is the only one.
    bool both = dropped.size() == 2;
    plat::MsgBox((both ? dropped[0] + " and " + dropped[1] + " need" : dropped[0] + " needs") +
                     " your terminal: the runs on Slurm go without " + (both ? "them." : "it."),
                 plat::kOkOnly, "ADVICE");
  }
  // The caller's settings stay as they are; only this batch's copy loses the options.
  TraceSettings s = settings;
  s.displayTrace = s.promptExit = false;
  return s;
}

// The dot is kept: "CHESS.tga" gives ".tga", and a name without a dot gives an empty text.
std::string Extension(const std::string& image) {
  size_t dot = image.rfind('.');
  return dot == std::string::npos ? "" : image.substr(dot);
}

// The tasks of the batch: each scene's command line as a local TRACE builds
// it, its rows in bands. A scene whose rows cannot be told stops it all.
bool BandTasks(const TraceSettings& settings, const std::vector<std::string>& dirs,
               std::vector<BandTask>& tasks, size_t& scenes) {
  const cluster::SlurmChoice& choice = cluster::TheSlurmChoice();
  for (int k = 0; k <= RAY::Work_Count - 1; ++k) {
    plat::TracerCommand c = TraceCommandFor(settings, RAY::Work_Files[static_cast<size_t>(k)]);
    std::vector<std::string> argv = plat::TracerArgv(c, dirs);
    std::string why;
    std::optional<cluster::Rows> rows = cluster::RenderedRows(argv, why);
    if (!rows) {
      plat::Warning("Cannot split " + c.scene + " into bands: " + why + ".\r\nNothing was submitted.");
      // Tasks of earlier scenes may already be in the list, so the caller must drop it on false.
      return false;
    }
    std::vector<cluster::Rows> bands = cluster::SplitRows(*rows, choice.bands);
    for (size_t b = 0; b < bands.size(); ++b) {
      BandTask t;
      t.scene = c.scene;
      t.commandLine = CommandLine(c);
      t.argv = argv;  // made the band's once the job's directory is known
      t.image = plat::TracerOutputFile(c);
      t.rows = bands[b];
      // The place in the work list, not the name, ties bands to their scene, so a scene listed
      // twice stays two scenes.
      t.sceneIndex = k;
      // Counted from 0: the last band of a scene has band + 1 equal to bands.
      t.band = static_cast<int>(b);
      t.bands = static_cast<int>(bands.size());
      tasks.push_back(std::move(t));
    }
  }
  scenes = static_cast<size_t>(std::max<int>(RAY::Work_Count, 0));
  return true;
}

// Submits the batch held, writes its work directory, then lets it go; the
// job's id, or empty after a WARNING.
std::string Submit(ClusterBatch& batch) {
  const cluster::SlurmChoice& choice = cluster::TheSlurmChoice();
  const std::string nothing = "\r\nNothing was submitted.";
  std::string script;
  if (std::string fault = cluster::WriteTaskScript(script); !fault.empty()) {
    plat::Warning(fault + nothing);
    return "";
  }
  plat::CapturedRun sbatch = plat::RunCaptured(
      cluster::SbatchArgv({choice.partition, choice.timeLimit, choice.cpusPerBand}, batch.tasks.size(), script));
  // Cut at the first semicolon or line end: "123;name" gives "123".
  std::string id = sbatch.out.substr(0, sbatch.out.find_first_of(";\n"));
  if (!sbatch.started) {
    plat::Warning(plat::CapturedComplaint(sbatch, "sbatch") +
                  ": --slurm needs Slurm's commands (Debian's slurm-client)." + nothing);
    return "";
  }
  // The id becomes part of file names and of later commands, so anything but digits counts as a
  // refusal.
  if (!sbatch.Succeeded() || id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
    plat::Warning("Slurm did not take the batch:\r\n" + plat::CapturedComplaint(sbatch, "sbatch") + nothing);
    return "";
  }
  batch.jobId = id;
  for (size_t k = 0; k < batch.tasks.size(); ++k) {
    BandTask& t = batch.tasks[k];
    // k is the task's place in the batch, the same number that later finds its output, so the
    // order of tasks must not change from here on.
    t.bandImage = cluster::TaskFile(id, k, Extension(t.image).c_str());
    t.argv = cluster::BandArgv(t.argv, t.rows, t.bandImage, choice.cpusPerBand);
  }
  // Written while the job is still held, so that no task starts before its directory is complete.
  std::string fault = cluster::WriteJobDir(batch);
  plat::CapturedRun release;
  if (fault.empty()) {
    release = plat::RunCaptured({"scontrol", "release", id});
    if (!release.Succeeded()) fault = "Slurm did not let it go:\r\n" + plat::CapturedComplaint(release, "scontrol");
  } else {
    fault = "its work directory could not be written: " + fault;
  }
  if (!fault.empty()) {
    // A job left held would stay in the queue, so both faults end in a cancel.
    plat::RunCaptured(cluster::ScancelArgv(id));
    plat::Warning("Slurm job " + id + " was cancelled: " + fault);
    return "";
  }
  return id;
}


}  // namespace

std::optional<ClusterBatch> SubmitToSlurm(const TraceSettings& settings, const std::vector<std::string>& dirs) {
  TraceSettings s = WithoutTerminalOptions(settings);
  ClusterBatch batch;
  // An empty work list passes BandTasks without a warning and is caught by the second test.
  if (!BandTasks(s, dirs, batch.tasks, batch.scenes) || batch.tasks.empty()) return std::nullopt;
  // Set before Submit, which hands the whole batch to WriteJobDir.
  batch.started = std::time(nullptr);
  if (Submit(batch).empty()) return std::nullopt;
  return batch;
}

}  // namespace panel
