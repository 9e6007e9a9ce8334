#include "trace/slurm_trace.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "cluster/job_dir.h"
#include "cluster/job_state.h"
#include "panel/ray1.h"
#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "platform/process/captured_run.h"
#include "platform/process/companion.h"
#include "ray/ray_module.h"
#include "trace/batch_report.h"
#include "trace/last_images.h"
#include "trace/run_log.h"
#include "trace/slurm_submit.h"

namespace panel {

namespace {

using cluster::BandTask;
using cluster::ClusterBatch;
using cluster::JobState;
using cluster::TaskEnd;
using cluster::TaskState;

// The end files are cheap to look at; squeue asks the controller, which a
// cluster's users share.
constexpr int kLookMs = 250;
constexpr int kAskSlurmEveryMs = 2000;
// 8u << 20 is 8388608 bytes, or 8 MiB, for each task's output file.
constexpr size_t kOutputLimit = 8u << 20;
constexpr const char* kKeysText = "Esc or Ctrl-C: cancel the job";

// What the task wrote, as a terminal would have had it: a line feed with
// its carriage return, as the log's plain text of a local run has it.
plat::KeptOutput OutputOf(const std::string& jobId, size_t task) {
  // An output file that cannot be read gives an empty output and no fault of its own.
  plat::KeptOutput out;
  plat::ReadResult read = plat::ReadFile(cluster::TaskFile(jobId, task, ".out"), kOutputLimit, plat::Keep::Tail);
  if (!read.bytes) return out;
  std::string text;
  // The extra 1/32 has room for one added carriage return in every 32 bytes; shorter lines only
  // cost another allocation.
  text.reserve(read.bytes->size() + read.bytes->size() / 32);
  for (size_t k = 0; k < read.bytes->size(); ++k) {
    char c = (*read.bytes)[k];
    // The test for k == 0 keeps the look at the previous byte inside the text. A line feed alone
    // becomes CR LF, and an existing CR LF stays as it is.
    if (c == '\n' && (k == 0 || (*read.bytes)[k - 1] != '\r')) text += '\r';
    text += c;
  }
  out.Append(text);
  return out;
}

// A task that has ended, as the log shows it.
LoggedRun LoggedTask(const ClusterBatch& batch, size_t k, const TaskEnd& end) {
  const BandTask& t = batch.tasks[k];
  LoggedRun run;
  run.commandLine = t.commandLine + "  (band " + std::to_string(t.band + 1) + " of " + std::to_string(t.bands) +
                    ": rows " + std::to_string(t.rows.first) + " to " + std::to_string(t.rows.last) + ")";
  run.started = JoinedWords(t.argv);
  run.result.outcome = plat::RunResult::Outcome::Exited;
  // A task that did not run to its end has no status to use, so 1 makes it count as failed;
  // endedAs then gives the log its wording.
  run.result.code = end.ranToEnd ? end.status : 1;
  run.result.program = "povray";
  run.result.output = OutputOf(batch.jobId, k);
  run.result.seconds = end.seconds;
  if (!end.ranToEnd) run.endedAs = cluster::EndingText(end);
  return run;
}

// The log of what has ended so far, in the order of the tasks.
std::string WriteSlurmLog(const ClusterBatch& batch, const JobState& state, const std::vector<std::string>& images) {
  std::vector<LoggedRun> runs;
  for (size_t k = 0; k < batch.tasks.size(); ++k) {
    // Tasks still open are left out, and the log numbers what remains: with only tasks 0 and 2
    // ended they appear as runs 1 and 2.
    if (!state.tasks[k].Ended()) continue;
    runs.push_back(LoggedTask(batch, k, state.tasks[k]));
    const BandTask& t = batch.tasks[k];
    // Only a scene's last band carries the image, so LoggedImages finds each scene's image once
    // and not once for each band.
    if (t.band + 1 == t.bands) runs.back().image = images[static_cast<size_t>(t.sceneIndex)];
  }
  return WriteRunLog(batch.started, runs, batch.tasks.size(), batch.jobId);
}

// A scene has ended when none of its tasks is open, whether they rendered or failed. With bands 0
// and 1 of a scene ended and band 2 running, it does not count yet.
size_t ScenesEnded(const ClusterBatch& batch, const JobState& state) {
  std::vector<bool> open(batch.scenes, false);
  for (size_t k = 0; k < batch.tasks.size(); ++k)
    if (!state.tasks[k].Ended()) open[static_cast<size_t>(batch.tasks[k].sceneIndex)] = true;
  size_t ended = 0;
  for (bool o : open) ended += !o;
  return ended;
}

void ShowState(const ClusterBatch& batch, const JobState& state, bool following) {
  plat::Form& f = Ray1();
  f["Slurm_Lbl"].SetCaption(cluster::StateText(batch.jobId, state, f["Slurm_Lbl"].spec().width));
  std::string keys = following ? kKeysText : "";
  // A complaint takes precedence over the reason for waiting and is shown after the end as well;
  // only its first line goes into the label.
  if (!state.complaint.empty()) keys += (keys.empty() ? "" : "; ") + std::string(plat::CrLines(state.complaint).front());
  else if (!state.waitingFor.empty() && following) keys += "; pending: " + state.waitingFor;
  f["Slurm_Keys_Lbl"].SetCaption(keys);
  f["Tr_Cmplt_Lbl"].SetCaption(plat::NumberText(static_cast<double>(ScenesEnded(batch, state))));
}

// Until every task has ended; Esc or Ctrl-C asks before the job is cancelled.
bool Follow(const ClusterBatch& batch, JobState& state) {
  bool cancelled = false;
  // The largest size_t equals no real count, so the first pass writes a log even with nothing
  // ended. That log names the Slurm job, which is how a later start of the panel finds it.
  size_t logged = static_cast<size_t>(-1);
  // Empty names, one for each scene, because WriteSlurmLog looks images up by scene index and none
  // is joined yet.
  std::vector<std::string> noImages(batch.scenes);
  // An hour back is past the interval of two seconds, so the first pass asks Slurm at once.
  auto askedAt = std::chrono::steady_clock::now() - std::chrono::hours(1);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    bool ask = now - askedAt >= std::chrono::milliseconds(kAskSlurmEveryMs);
    if (ask) askedAt = now;
    cluster::UpdateJobState(batch, state, ask);
    size_t ended = state.Count(TaskState::Done) + state.Count(TaskState::Failed);
    if (ended != logged) {
      WriteSlurmLog(batch, state, noImages);
      logged = ended;
    }
    ShowState(batch, state, true);
    if (state.AllEnded()) return cancelled;
    if (!plat::WaitForInterrupt(kLookMs)) continue;
    if (RAY::Show_Msg("Cancel Slurm job " + batch.jobId +
                          "?\r\nIts bands not yet ended are stopped; their scenes get no image.",
                      plat::kOkCancelDefaultCancel, "WARNING") != plat::kResultOk)
      continue;
    // The loop goes on after scancel: it is left only when the state shows every task ended, and
    // cancelled only changes the final report.
    plat::CapturedRun scancel = plat::RunCaptured(cluster::ScancelArgv(batch.jobId));
    if (!scancel.Succeeded())
      plat::Warning("Slurm job " + batch.jobId + " was not cancelled:\r\n" +
                    plat::CapturedComplaint(scancel, "scancel"));
    else
      cancelled = true;
    // The answer to the box may have changed the job, so the next pass asks Slurm without waiting
    // for the interval.
    askedAt = now - std::chrono::hours(1);
  }
}

// Joins a scene's bands into its image: why not, or empty.
std::string Stitch(const std::string& image, const std::vector<const BandTask*>& bands) {
  // The arguments are the program, the image, then three for each band: its file, first row and
  // last row. Two bands make 2 + 2 * 3 = 8.
  std::vector<std::string> argv;
  try {
    argv.push_back(plat::CompanionProgram("orvalent-stitch"));
  } catch (const plat::CompanionMissing& missing) {
    return missing.what();
  }
  argv.push_back(image);
  for (const BandTask* t : bands) {
    argv.push_back(t->bandImage);
    argv.push_back(std::to_string(t->rows.first));
    argv.push_back(std::to_string(t->rows.last));
  }
  plat::CapturedRun run = plat::RunCaptured(argv);
  return run.Succeeded() ? "" : plat::CapturedComplaint(run, "orvalent-stitch");
}

// After the last task: each scene whose bands all rendered gets its image,
// the log its end, and the box the scenes that failed.
void Finish(const ClusterBatch& batch, const JobState& state, bool cancelled) {
  std::vector<std::string> images(batch.scenes);
  std::vector<FailedScene> failures;
  std::vector<plat::KeptOutput> outputs(batch.tasks.size());
  TheLastImages() = {true, {}};
  for (size_t scene = 0; scene < batch.scenes; ++scene) {
    std::vector<const BandTask*> bands;
    std::optional<size_t> failed;
    for (size_t k = 0; k < batch.tasks.size(); ++k) {
      if (static_cast<size_t>(batch.tasks[k].sceneIndex) != scene) continue;
      bands.push_back(&batch.tasks[k]);
      if (!failed && state.tasks[k].state != TaskState::Done) failed = k;
    }
    if (bands.empty()) continue;
    const std::string& name = bands.front()->scene;
    if (failed) {
      const BandTask& t = batch.tasks[*failed];
      outputs[*failed] = OutputOf(batch.jobId, *failed);
      // A band Slurm ended (cancelled, timed out, its node lost) failed by
      // Slurm's word: what povray said as it was stopped ("Frontend halted
      // render") is no error of its scene.
      const bool ranToEnd = state.tasks[*failed].ranToEnd;
      failures.push_back({name + " band " + std::to_string(t.band + 1) + " of " + std::to_string(t.bands) + " (" +
                              cluster::EndingText(state.tasks[*failed]) + ")",
                          ranToEnd ? &outputs[*failed] : nullptr});
      continue;
    }
    const std::string& image = bands.front()->image;
    if (image.empty()) continue;
    if (std::string why = Stitch(image, bands); !why.empty()) {
      failures.push_back({name + " (its bands were not joined: " + why + ")", nullptr});
      continue;
    }
    // Each band is a full-size image: once joined they would only fill the disk.
    for (const BandTask* t : bands) std::remove(t->bandImage.c_str());
    images[scene] = image;
    TheLastImages().files.push_back(image);
  }
  std::string logFault = WriteSlurmLog(batch, state, images);
  cluster::MarkJobDirFinished(batch.jobId);
  ShowState(batch, state, false);
  ReportBatch(failures, cancelled ? "scancel stopped Slurm job " + batch.jobId + "." : "", logFault);
}

void FollowToTheEnd(const ClusterBatch& batch) {
  JobState state;
  bool cancelled = Follow(batch, state);
  Finish(batch, state, cancelled);
}

}  // namespace

void TraceOnSlurm(const TraceSettings& settings, const std::vector<std::string>& dirs) {
  std::optional<ClusterBatch> batch = SubmitToSlurm(settings, dirs);
  if (!batch) return;
  // Only a submitted batch clears the list; a refused one leaves the preview its earlier images.
  TheLastImages() = {true, {}};
  FollowToTheEnd(*batch);
}

void FollowUnfinishedSlurmBatch() {
  // The job line stands in the log's head, before the first empty line, so a small limit is
  // enough.
  plat::ReadResult log = plat::ReadFile(kRunLogFile, 64 * 1024);
  if (!log.bytes) return;
  // A log of a local batch has no job line and gives an empty id, which ends the matter below.
  // Other ids must be digits only, as they become part of a path.
  std::string id = LoggedSlurmJob(*log.bytes);
  // A work directory removed since, or finished, leaves nothing to follow.
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || cluster::JobDirFinished(id) ||
      !plat::FileExists(cluster::JobDir(id) + "/batch"))
    return;
  std::string why;
  std::optional<ClusterBatch> batch = cluster::ReadJobDir(id, why);
  if (!batch) return plat::Warning("Slurm job " + id + " of the last TRACE cannot be followed: " + why);
  FollowToTheEnd(*batch);
}

}  // namespace panel
