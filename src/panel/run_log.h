// The log of the last batch, ORVALENT.LOG in the current directory: when the
// batch started, then for each run the panel's command line, the command
// started, everything the tracer wrote, how it ended and how long it ran.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "platform/command.h"

namespace panel {

constexpr const char* kRunLogFile = "ORVALENT.LOG";

struct LoggedRun {
  std::string commandLine, started;  // as the banner before the run shows them
  plat::RunResult result;
};

// The log's bytes: the tracer's output as it wrote it, the rest in CR LF
// lines; the runs made so far of a batch of `batch` runs.
std::string RunLogText(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch);

// ISO 8601 in local time with the offset from UTC: "2026-12-25T20:14:03+01:00".
std::string LocalTimeText(std::time_t t);

// The last batch's log while it could not be written, and why, so that the
// Last run view shows that batch and not an older log or none; empty after
// a log that was written.
struct UnwrittenLog {
  std::string fault, text;
};
UnwrittenLog& TheUnwrittenLog();

// Replaces ORVALENT.LOG with the runs made so far; why it could not be, or
// empty. The Last run view's unwritten log follows.
std::string WriteRunLog(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch);

}  // namespace panel
