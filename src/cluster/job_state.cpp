/*
 * Brings a batch's task states up to date from two sources: the end files the tasks leave behind,
 * and the text squeue or sacct prints. End files are read first, Slurm is asked only while some
 * task has not ended, and an end file is looked for once more before a task is called failed. A
 * task that is Done or Failed is skipped from then on, so callers keep one JobState and pass it in
 * again at each update. The functions at the end only turn that state into text.
 */
#include "cluster/job_state.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/files/files.h"
#include "platform/process/captured_run.h"

namespace cluster {

namespace {

// What Slurm reports of a task that may still run, or run again (requeued).
bool StillToRun(const std::string& s) {
  // A state not listed here is taken as ended, and UpdateJobState then makes a task without an end
  // file Failed for good. A live state left out would therefore end a task too early.
  for (const char* live : {"PENDING", "RUNNING", "CONFIGURING", "COMPLETING", "REQUEUED", "REQUEUE_HOLD",
                           "REQUEUE_FED", "RESIZING", "SUSPENDED", "SIGNALING", "STAGE_OUT", "STOPPED"})
    if (s == live) return true;
  return false;
}

// The words of a text, between blanks and line ends. Read without the C++
// streams, whose locale machinery would more than double the panel's binary.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  const std::string_view blanks = " \t\r\n\v\f";
  for (size_t at = text.find_first_not_of(blanks); at != std::string_view::npos;
       at = text.find_first_not_of(blanks, at)) {
    // The last word has no blank after it, so the search gives npos; min turns that into the
    // text's size, and the next search from there ends the loop.
    size_t end = std::min(text.find_first_of(blanks, at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The task's end file: "status start end", the times in seconds.
bool ReadEndFile(const std::string& jobId, size_t task, TaskEnd& end) {
  plat::ReadResult read = plat::ReadFile(TaskFile(jobId, task, ".end"), 4096);
  if (!read.bytes) return false;
  std::vector<std::string> words = Words(*read.bytes);
  // With fewer than three words the file counts as not there and `end` stays as it was, so a later
  // update reads it again.
  if (words.size() < 3) return false;
  char* after;
  long status = std::strtol(words[0].c_str(), &after, 10);
  // The whole first word must be a number: "1x" is refused, still before anything in `end` has
  // changed.
  if (after == words[0].c_str() || *after != '\0') return false;
  end.ranToEnd = true;
  end.status = static_cast<int>(status);
  // "0 100.5 160" gives 59.5 seconds. A time that is not a number counts as 0 and does not refuse
  // the file.
  end.seconds = std::strtod(words[2].c_str(), nullptr) - std::strtod(words[1].c_str(), nullptr);
  end.state = status == 0 ? TaskState::Done : TaskState::Failed;
  return true;
}

struct Reported {
  std::string state, reason;
};

// "index|STATE|reason" lines (squeue), or "job_index|STATE|reason" (sacct).
std::vector<std::pair<size_t, Reported>> ParseReport(const std::string& out) {
  std::vector<std::pair<size_t, Reported>> tasks;
  for (size_t at = 0; at < out.size();) {
    size_t eol = std::min(out.find('\n', at), out.size());
    std::string line = out.substr(at, eol - at);
    at = eol + 1;
    // bar2 is npos when either bar is missing, so one test drops both kinds of line.
    size_t bar = line.find('|'), bar2 = bar == std::string::npos ? bar : line.find('|', bar + 1);
    if (bar2 == std::string::npos) continue;
    std::string index = line.substr(0, bar);
    if (size_t under = index.find('_'); under != std::string::npos) index = index.substr(under + 1);
    // Drops lines that name no single task: sacct's "7_[2-5]" leaves "[2-5]" after the underscore,
    // while "7_4" leaves "4" and passes.
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string state = line.substr(bar + 1, bar2 - bar - 1);
    // sacct: "CANCELLED by 0".
    if (size_t blank = state.find(' '); blank != std::string::npos) state.resize(blank);
    tasks.push_back({std::stoul(index), {state, line.substr(bar2 + 1)}});
  }
  return tasks;
}

}  // namespace

size_t JobState::Count(TaskState s) const {
  size_t n = 0;
  for (const TaskEnd& t : tasks) n += t.state == s;
  return n;
}

// True for a batch without tasks as well, so UpdateJobState never asks Slurm about one.
bool JobState::AllEnded() const {
  for (const TaskEnd& t : tasks)
    if (!t.Ended()) return false;
  return true;
}

void UpdateJobState(const ClusterBatch& batch, JobState& state, bool askSlurm) {
  // New entries start as Pending and those already there keep their state. The position in this
  // vector is also the number in the end file's name and the index Slurm reports.
  state.tasks.resize(batch.tasks.size());
  for (size_t k = 0; k < state.tasks.size(); ++k)
    if (!state.tasks[k].Ended()) ReadEndFile(batch.jobId, k, state.tasks[k]);
  if (state.AllEnded() || !askSlurm) return;
  // -r gives each array task a line of its own, and --states=all keeps the finished ones in the
  // answer.
  plat::CapturedRun squeue =
      plat::RunCaptured({"squeue", "-h", "-r", "-j", batch.jobId, "--states=all", "-o", "%K|%T|%r"});
  std::vector<std::pair<size_t, Reported>> reported = ParseReport(squeue.out);
  // Success without one usable line is not an answer either, and sends the question on to sacct.
  bool known = squeue.Succeeded() && !reported.empty();
  std::string complaint;
  if (!known) {
    complaint = plat::CapturedComplaint(squeue, "squeue");
    plat::CapturedRun sacct = plat::RunCaptured(
        {"sacct", "-n", "-P", "-X", "-j", batch.jobId, "-o", "JobID,State,Reason"});
    reported = ParseReport(sacct.out);
    known = sacct.Succeeded() && !reported.empty();
    if (!known && squeue.Succeeded()) complaint = "squeue and sacct no longer know the job: " +
                                                  plat::CapturedComplaint(sacct, "sacct");
  }
  // An empty answer from a controller that answers: the job is gone.
  bool gone = !known && squeue.Succeeded();
  // When squeue itself failed and sacct did not help, the tasks keep their states and only this
  // complaint tells of it.
  state.complaint = known ? "" : complaint;
  if (known) state.waitingFor.clear();
  for (const auto& [index, r] : reported) {
    if (index >= state.tasks.size() || state.tasks[index].Ended()) continue;
    TaskEnd& t = state.tasks[index];
    t.slurmState = r.state;
    t.reason = r.reason == "None" ? "" : r.reason;
    // "Resources" and "Priority" are the queue at work; "PartitionConfig" and the like may never pass.
    if (r.state == "PENDING" && !t.reason.empty() && t.reason != "Resources" && t.reason != "Priority" &&
        state.waitingFor.empty())
      state.waitingFor = r.reason;
    // Tested before StillToRun, which lists these two states as well and would make them Pending.
    if (r.state == "RUNNING" || r.state == "COMPLETING") t.state = TaskState::Running;
    else if (StillToRun(r.state)) t.state = TaskState::Pending;
    // Ended as Slurm sees it: its end file may have come since it was read.
    else if (!ReadEndFile(batch.jobId, index, t)) t.state = TaskState::Failed;
  }
  if (gone)
    for (size_t k = 0; k < state.tasks.size(); ++k)
      if (!state.tasks[k].Ended() && !ReadEndFile(batch.jobId, k, state.tasks[k])) {
        state.tasks[k].state = TaskState::Failed;
        // With no Slurm state left, EndingText gives the complaint alone instead of an old state
        // such as "RUNNING on Slurm".
        state.tasks[k].slurmState = "";
        state.tasks[k].reason = state.complaint;
      }
}

std::string StateText(const std::string& jobId, const JobState& s, int width) {
  auto text = [&](const char* job, const char* between) {
    return job + jobId + ": " + std::to_string(s.Count(TaskState::Pending)) + " pending" + between +
           std::to_string(s.Count(TaskState::Running)) + " running" + between +
           std::to_string(s.Count(TaskState::Done)) + " done" + between +
           std::to_string(s.Count(TaskState::Failed)) + " failed";
  };
  std::string full = text("Slurm job ", ", ");
  // Width is counted in bytes. The short form is returned even where it is too wide itself.
  return static_cast<int>(full.size()) <= width ? full : text("Job ", " ");
}

// The exit status goes before anything Slurm said, since ranToEnd is set only from an end file.
std::string EndingText(const TaskEnd& end) {
  if (end.ranToEnd) return "exit status " + std::to_string(end.status);
  if (end.slurmState.empty()) return end.reason.empty() ? "ended without a word from Slurm" : end.reason;
  return end.slurmState + " on Slurm" + (end.reason.empty() ? "" : " (" + end.reason + ")");
}

std::vector<std::string> ScancelArgv(const std::string& jobId) { return {"scancel", jobId}; }

}  // namespace cluster
