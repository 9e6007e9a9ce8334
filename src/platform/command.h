// Running another program: found on PATH, started without a shell in the
// current directory, waited for, with its exit status or signal.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct RunResult {
  enum class Outcome { Exited, Signalled, NotStarted };
  Outcome outcome = Outcome::NotStarted;
  int code = 0;  // the exit status, the signal number, or the errno of the failed start
  bool Failed() const { return !(outcome == Outcome::Exited && code == 0); }
};

// The file that a program name without "/" names on PATH, or empty.
std::string FindOnPath(const std::string& name);

// Runs argv (argv[0] looked up on PATH unless it holds a "/") and waits.
// While it runs SIGINT and SIGQUIT are ignored here, as system() does; the
// program gets them with their default actions.
RunResult RunProgram(const std::vector<std::string>& argv);

// "exit status 1", "signal SIGKILL", "not started: No such file or directory".
std::string DescribeOutcome(const RunResult& result);

}  // namespace plat
