// A program run without a terminal, for its answer: standard input from
// /dev/null, standard output and standard error kept apart. For the short
// commands whose words are read back (Slurm's sbatch and squeue, the
// companion programs), not for the ray tracer, which has a terminal.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct CapturedRun {
  bool started = false;
  int error = 0;   // when not started: the errno (ENOENT: not found on PATH)
  int status = 0;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
  bool Succeeded() const { return started && status == 0; }
};

// Runs argv (argv[0] looked up on PATH unless it holds a "/") and waits for
// it; killed after timeoutSeconds, which counts as ended by SIGKILL.
CapturedRun RunCaptured(const std::vector<std::string>& argv, int timeoutSeconds = 60);

// What the program said about a failure, as one text: its standard error
// (else its standard output) without blank lines or trailing blanks, or how
// it could not start or was ended.
std::string CapturedComplaint(const CapturedRun& run, const std::string& program);

}  // namespace plat
