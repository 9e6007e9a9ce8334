// Where the tasks of a batch on Slurm stand: each task's own end file first
// (povray's exit status and times, written by the task script), and for
// the tasks without one, what squeue says (sacct once squeue no longer
// knows the job).
#pragma once
#include <string>
#include <vector>

#include "cluster/job_dir.h"

namespace cluster {

enum class TaskState { Pending, Running, Done, Failed };

struct TaskEnd {
  TaskState state = TaskState::Pending;
  bool ranToEnd = false;  // povray ended and the task wrote its end file
  int status = 0;         // povray's exit status, where it ran to its end
  double seconds = 0;     // povray's time, where it ran to its end
  std::string slurmState, reason;  // as Slurm gives them ("NODE_FAIL", "NonZeroExitCode")
  bool Ended() const { return state == TaskState::Done || state == TaskState::Failed; }
};

struct JobState {
  std::vector<TaskEnd> tasks;
  std::string complaint;  // what squeue and sacct said when they could not tell, else empty
  std::string waitingFor;  // why Slurm holds tasks back, where it says more than that they wait
  size_t Count(TaskState state) const;
  bool AllEnded() const;
};

// Brings the state up to date from the end files, and where askSlurm, from
// squeue (or sacct) for the tasks without one; tasks that have ended stay
// ended.
void UpdateJobState(const ClusterBatch& batch, JobState& state, bool askSlurm);

// "Slurm job 7: 1 pending, 2 running, 3 done, 0 failed", or where that is
// wider than `width`, "Job 1234567: 1 pending 2 running 3 done 0 failed".
std::string StateText(const std::string& jobId, const JobState& state, int width);

// How a task ended, in words: "exit status 1", "NODE_FAIL on Slurm (NodeDown)".
std::string EndingText(const TaskEnd& end);

// scancel's argv for the job.
std::vector<std::string> ScancelArgv(const std::string& jobId);

}  // namespace cluster
