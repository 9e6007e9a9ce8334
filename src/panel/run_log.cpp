/*
 * Turns the runs of a batch into one text, writes it to disk and keeps the text in memory when the
 * write fails. WriteRunLog has RunLogText build the whole text from the runs it is given, replaces
 * the file with it and sets the shared UnwrittenLog to match the result.
 */
#include "panel/run_log.h"

#include <cstdio>

#include "platform/files.h"

namespace panel {

namespace {

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

// The output, and where its middle was left out, a line that says how much.
std::string OutputText(const plat::KeptOutput& out) {
  std::string text = out.Head();
  if (out.LeftOut() > 0)
    text += "\r\n[... " + std::to_string(out.LeftOut()) + " bytes of output left out here ...]\r\n";
  text += out.Tail();
  // The ending must begin on a line of its own; empty output adds no line break.
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  return text;
}

std::string Ending(const plat::RunResult& r) {
  using Outcome = plat::RunResult::Outcome;
  bool ran = r.outcome == Outcome::Exited || r.outcome == Outcome::Signalled;
  return (ran ? "Ended: " : "Not started: ") + plat::DescribeOutcome(r) + ", after " + Seconds(r.seconds);
}

}  // namespace

std::string LocalTimeText(std::time_t t) {
  struct tm local;
  char buf[40];
  if (!localtime_r(&t, &local) || std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local) == 0)
    return "an unknown time";
  // strftime gives the offset as +hhmm; ISO 8601's extended form is +hh:mm.
  std::string text = buf;
  // The colon goes before the last two digits: "+0100" becomes "+01:00".
  return text.insert(text.size() - 2, ":");
}

std::string RunLogText(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch) {
  std::string log = "Batch started: " + LocalTimeText(batchStarted) + "\r\n\r\n";
  for (size_t k = 0; k < runs.size(); ++k) {
    const LoggedRun& run = runs[k];
    // The total is the batch's, not the vector's size: the third run of five planned reads "Run 3
    // of 5".
    log += "Run " + std::to_string(k + 1) + " of " + std::to_string(batch) + "\r\n";
    log += "Command line: " + run.commandLine + "\r\n";
    log += "Started: " + run.started + "\r\n";
    log += "Output:\r\n" + OutputText(run.result.output);
    log += Ending(run.result) + "\r\n\r\n";
  }
  return log;
}

UnwrittenLog& TheUnwrittenLog() {
  static UnwrittenLog unwritten;
  return unwritten;
}

std::string WriteRunLog(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch) {
  std::string text = RunLogText(batchStarted, runs, batch);
  std::string fault = plat::ReplaceFile(kRunLogFile, text);
  // A success clears what an earlier failure left. The fault is copied because it is still
  // returned; the text is no longer needed and is moved.
  TheUnwrittenLog() = fault.empty() ? UnwrittenLog{} : UnwrittenLog{fault, std::move(text)};
  return fault;
}

}  // namespace panel
