/*
 * Turns the runs of a batch into CR LF text, writes it over the log file, and reads image names
 * and the Slurm job back out of such text. The reading functions rely on the exact line starts and
 * the order that RunLogText gives, so a change on one side needs the same change on the other. A
 * log that could not be written stays in memory with its reason until a later write succeeds.
 */
#include "trace/run_log.h"

#include <cstdio>

#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/process/plain_text.h"
#include "platform/process/terminal_sequences.h"

namespace panel {

namespace {

constexpr std::string_view kImageLine = "Image: ";
constexpr std::string_view kSlurmJobLine = "Slurm job: ";

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

// The output as plain text, and where its middle was left out, a line that
// says how much.
std::string OutputText(const plat::KeptOutput& out) {
  // One PlainText takes both parts, and Break is called between them so that the head's text
  // stands before the note and the tail's after it.
  plat::PlainText plain;
  plain.Feed(out.Head());
  std::string text = plain.Break();
  if (out.LeftOut() > 0)
    text += std::string(text.empty() || text.back() == '\n' ? "" : "\r\n") + "[... " +
            std::to_string(out.LeftOut()) + " bytes of output left out here ...]\r\n";
  plain.Feed(out.Tail());
  text += plain.Break();
  // Ending comes next and must begin a line: LoggedImages looks for its words at a line's start.
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  return text;
}

std::string Ending(const LoggedRun& run) {
  const plat::RunResult& r = run.result;
  // A filled endedAs takes the place of both the outcome and the seconds.
  if (!run.endedAs.empty()) return "Ended: " + run.endedAs;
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
  // "+0100" gets its colon before the last two digits: "+01:00".
  return text.insert(text.size() - 2, ":");
}

std::string RunLogText(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch,
                       const std::string& slurmJob) {
  std::string log = "Batch started: " + LocalTimeText(batchStarted) + "\r\n";
  if (!slurmJob.empty()) log += std::string(kSlurmJobLine) + slurmJob + "\r\n";
  log += "\r\n";
  for (size_t k = 0; k < runs.size(); ++k) {
    const LoggedRun& run = runs[k];
    // The total is the batch's, not the log's: two runs logged of five end with "Run 2 of 5".
    log += "Run " + std::to_string(k + 1) + " of " + std::to_string(batch) + "\r\n";
    log += "Command line: " + plat::ControlsShown(run.commandLine) + "\r\n";
    log += "Started: " + plat::ControlsShown(run.started) + "\r\n";
    log += "Output:\r\n" + OutputText(run.result.output);
    log += Ending(run) + "\r\n";
    if (!run.image.empty()) log += std::string(kImageLine) + plat::ControlsShown(run.image) + "\r\n";
    log += "\r\n";
  }
  return log;
}

std::vector<std::string> LoggedImages(std::string_view log) {
  std::vector<std::string> images;
  bool afterEnd = false;
  for (std::string_view line : plat::CrLines(log)) {
    // An image counts only if the line just before it began with "Ended: "; one after "Not
    // started: " is passed over.
    if (afterEnd && line.substr(0, kImageLine.size()) == kImageLine) {
      std::string_view name = line.substr(kImageLine.size());
      if (!name.empty() && name.find('/') == std::string_view::npos) images.emplace_back(name);
    }
    afterEnd = line.rfind("Ended: ", 0) == 0;
  }
  return images;
}

std::string LoggedSlurmJob(std::string_view log) {
  for (std::string_view line : plat::CrLines(log)) {
    if (line.empty()) break;  // the batch's head ends at the first empty line
    if (line.substr(0, kSlurmJobLine.size()) == kSlurmJobLine) return std::string(line.substr(kSlurmJobLine.size()));
  }
  return "";
}

UnwrittenLog& TheUnwrittenLog() {
  static UnwrittenLog unwritten;
  return unwritten;
}

std::string WriteRunLog(std::time_t batchStarted, const std::vector<LoggedRun>& runs, size_t batch,
                        const std::string& slurmJob) {
  std::string text = RunLogText(batchStarted, runs, batch, slurmJob);
  std::string fault = plat::ReplaceFile(kRunLogFile, text);
  // The text is moved only after ReplaceFile has used it; a success clears what an earlier failure
  // left.
  TheUnwrittenLog() = fault.empty() ? UnwrittenLog{} : UnwrittenLog{fault, std::move(text)};
  return fault;
}

}  // namespace panel
