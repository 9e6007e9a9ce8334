// Running another program: found on PATH, started without a shell in the
// current directory on a pseudo-terminal of ours, its output relayed and
// kept, waited for, with its exit status or signal.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/kept_output.h"

namespace plat {

struct RunResult {
  enum class Outcome { Exited, Signalled, NotFound, NotStarted };
  Outcome outcome = Outcome::NotStarted;
  int code = 0;  // the exit status, the signal number, or the errno of the failed start
  std::string program;  // as argv[0] named it
  KeptOutput output;    // what it wrote to its terminal, as it wrote it
  double seconds = 0;   // from its start to its end, without the time it was stopped
  bool Failed() const { return !(outcome == Outcome::Exited && code == 0); }
};

// The file that a program name without "/" names on PATH, or empty. As the
// shell does, a file of that name that may not be executed makes the error
// EACCES when no executable one follows it; none at all, ENOENT.
std::string FindOnPath(const std::string& name, int* error = nullptr);

// How the program's pseudo-terminal meets the user's terminal. With none,
// the program has a terminal of its own that nobody types into.
struct Relay {
  // The user's terminal: the program's starts with its settings and size and
  // follows its size; meanwhile it is raw, so that every key (Ctrl-C, Ctrl-Z,
  // Ctrl-\ too) reaches the program's terminal, which acts on it. -1: none.
  int terminal = -1;
  // Where the program's output goes besides being kept, through a
  // RelayFilter: what would make the terminal answer, run or keep something
  // is dropped, and the modes the program turned on are turned off when it
  // ends. -1: nowhere.
  int output = -1;
  // The bottom row of the user's terminal kept for a line of the caller's
  // while the program runs, the program's terminal a row shorter: called
  // with the text the program wrote since the last call (CR and LF
  // included, control sequences removed) and the run's time so far, as
  // RunResult::seconds counts it, when it writes and at least once a second
  // it runs; returns the row's text, printable. Unset: the program has the
  // whole terminal.
  std::function<std::string(std::string_view text, double seconds)> bottomRow;
  // A row to keep and an output to show it on.
  bool KeepsBottomRow() const { return bottomRow && output >= 0; }
  // The program stopped (Ctrl-Z in its terminal, or a SIGTSTP sent to us,
  // which stops it first): the terminal is as it was before the run.
  // Returns when the program is to go on.
  std::function<void()> stopped;
  // Called with what would undo the program's modes, region and the kept
  // row on the output whenever that changes, and with nothing once the relay
  // has undone them itself: what a signal that ends the caller meanwhile
  // is to write.
  std::function<void(const std::string& undo)> undoChanged;
};

// Runs argv (argv[0] looked up on PATH unless it holds a "/") and waits
// until it has ended and its terminal has been quiet a moment: a program
// that it left running with the terminal open is not waited for. While it
// runs SIGINT and SIGQUIT are ignored here, as system() does; the program
// gets them with their default actions.
RunResult RunProgram(const std::vector<std::string>& argv, const Relay& relay = {});

// The program that RunProgram waits for, or 0; safe to read in a signal handler.
int RunningChild();

// "exit status 1", "signal SIGKILL", "povray was not found on PATH",
// "povray could not be started: Permission denied".
std::string DescribeOutcome(const RunResult& result);

}  // namespace plat
