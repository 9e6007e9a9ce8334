// A program run in a pseudo-terminal of a given size, for measuring how fast
// it draws and how much it writes and uses.
#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

struct Burst {
  size_t bytes = 0;           // 0: nothing came before the timeout
  Clock::time_point lastByte;  // when the last byte of the burst arrived
};

// This process's environment with TERM=xterm-256color and LC_ALL=C.UTF-8, and
// no LINES or COLUMNS: every program measured sees the same terminal.
std::vector<std::string> TerminalEnvironment();
double Median(std::vector<double> v);
double Ms(Clock::duration d);

// One line of figures: ours against a reference, in ms, and their ratio.
void RatioRow(const char* what, double ours, double reference, const char* refName);
// Runs argv (looked up in PATH) to its end with its output thrown away; the
// wall time from fork to its end, in ms.
double RunQuietlyMs(const std::vector<std::string>& argv);

// Reads "[--runs N] PROGRAM" into runs (left as it is without --runs) and
// program (made absolute). 0 when the program can be run; 2 after a usage
// message naming the benchmark; 1 when the program cannot be run.
int ReadRunsAndProgram(int argc, char** argv, const char* benchName, int& runs,
                       std::string& program);

class PtyProgram {
 public:
  // Forks argv[0] (looked up in PATH) on a new terminal of cols x rows with
  // exactly `env` as its environment. Throws std::runtime_error if forkpty fails.
  PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int cols,
             int rows);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  Clock::time_point Started() const { return started_; }
  pid_t Pid() const { return pid_; }
  void Write(const std::string& bytes);
  // Reads until the output has been quiet for quietMs after at least one
  // byte, or timeoutMs have passed with none.
  Burst ReadUntilQuiet(int quietMs, int timeoutMs);
  // Writes exitKeys (if any) and waits up to graceMs for the program to end,
  // then sends SIGTERM and, if need be, SIGKILL. Returns the child's usage.
  rusage End(const std::string& exitKeys, int graceMs);
  // Waits up to waitMs for the program to end by itself; whether it did.
  bool Ended(int waitMs) { return Reap(waitMs); }

 private:
  bool Reap(int waitMs);

  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  rusage usage_{};
};
