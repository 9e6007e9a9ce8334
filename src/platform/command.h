// Running another program: found on PATH, started without a shell in the
// current directory, waited for, with its exit status or signal.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct RunResult {
  enum class Outcome { Exited, Signalled, NotFound, NotStarted };
  Outcome outcome = Outcome::NotStarted;
  int code = 0;  // the exit status, the signal number, or the errno of the failed start
  std::string program;  // as argv[0] named it
  bool Failed() const { return !(outcome == Outcome::Exited && code == 0); }
};

// The file that a program name without "/" names on PATH, or empty. As the
// shell does, a file of that name that may not be executed makes the error
// EACCES when no executable one follows it; none at all, ENOENT.
std::string FindOnPath(const std::string& name, int* error = nullptr);

// Runs argv (argv[0] looked up on PATH unless it holds a "/") and waits.
// While it runs SIGINT and SIGQUIT are ignored here, as system() does; the
// program gets them with their default actions.
RunResult RunProgram(const std::vector<std::string>& argv);

// The program that RunProgram waits for, or 0; safe to read in a signal handler.
int RunningChild();

// "exit status 1", "signal SIGKILL", "povray was not found on PATH",
// "povray could not be started: Permission denied".
std::string DescribeOutcome(const RunResult& result);

}  // namespace plat
