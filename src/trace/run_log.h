// The log of the last batch, ORVALENT.LOG in the current directory: when the
// batch started, then for each run the panel's command line, the command
// started, what the tracer wrote as plain text, how it ended, how long it
// ran and the image it wrote. Nothing in it acts on a terminal: cat and less
// show it as text.
#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/command.h"

namespace panel {

constexpr const char* kRunLogFile = "ORVALENT.LOG";

struct LoggedRun {
  std::string commandLine, started;  // as the banner before the run shows them
  plat::RunResult result;
  std::string image;  // the image it wrote, for the preview after a restart; empty for none
  std::string endedAs;  // how it ended where its result cannot say: as Slurm reports it
};

// The log's bytes in CR LF lines: the tracer's output without its control
// sequences, control characters in the names as stand-ins; the runs made so
// far of a batch of `batch` runs, and the Slurm job that runs them, if any.
std::string RunLogText(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch,
                       const std::string& slurmJob = "");

// The Slurm job that the log's batch was submitted as, or empty.
std::string LoggedSlurmJob(std::string_view log);

// ISO 8601 in local time with the offset from UTC: "2026-12-25T20:14:03+01:00".
std::string LocalTimeText(std::time_t t);

// The images that a log's runs wrote, in their order: the "Image:" line
// right after a run's end, a bare name (the tracer writes in the current
// directory), so that nothing the tracer wrote is taken for one.
std::vector<std::string> LoggedImages(std::string_view log);

// The last batch's log while it could not be written, and why, so that the
// Last run view shows that batch and not an older log or none; empty after
// a log that was written.
struct UnwrittenLog {
  std::string fault, text;
};
UnwrittenLog& TheUnwrittenLog();

// Replaces ORVALENT.LOG with the runs made so far; why it could not be, or
// empty. The Last run view's unwritten log follows.
std::string WriteRunLog(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch,
                        const std::string& slurmJob = "");

}  // namespace panel
