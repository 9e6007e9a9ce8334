#include "platform/terminal/hand_over.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/process/command.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/locale_text.h"
#include "platform/terminal/signals.h"

namespace terminal {

namespace {

// A lone Esc, not the start of a key's sequence: nothing follows it at once.
bool LoneEscape() {
  pollfd more = {STDIN_FILENO, POLLIN, 0};
  if (poll(&more, 1, 50) <= 0) return true;
  char rest[64];
  while (poll(&more, 1, 10) > 0 && read(STDIN_FILENO, rest, sizeof rest) > 0) {
  }
  return false;
}

// After a failed run; true for Esc where it stops the rest of the batch (after
// the last run it returns as Enter does). Ctrl-C and Ctrl-\ are answers
// too: the batch goes on.
bool WaitForEnter(const struct termios& shell, bool escStops) {
  struct termios keys = shell;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  char ch;
  bool stop = false;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &ch, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0 || ch == '\n' || ch == '\r' || ch == '\x03' || ch == '\x1c' || ch == '\x04') break;
    if (ch == '\x1b' && LoneEscape()) {
      stop = escStops;
      break;
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &shell);
  return stop;
}

}  // namespace

plat::ChildRunEnd RunOnShellTerminal(const plat::ChildRun& run) {
  SetHandedOver(true);
  struct termios shell;
  bool haveShell = tcgetattr(STDIN_FILENO, &shell) == 0;
  // A new batch starts on a clear screen: no line of the last one is taken for this one's.
  std::string banner = run.newBatch && Capability("clear") ? Capability("clear") : "";
  for (const std::string& line : run.banner) banner += Printable(line) + "\n";
  WriteAll(banner);
  // The tracer on a terminal of ours that we relay: ^Z in it stops only the
  // tracer, in its own session; we follow, so that the whole job stops as
  // the shell's Ctrl-Z would stop it, and go on with it on fg.
  plat::Relay relay;
  relay.terminal = STDIN_FILENO;
  relay.output = STDOUT_FILENO;
  relay.stopped = [] { StopTheJob(); };
  relay.undoChanged = [](const std::string& undo) { PrepareChildRestore(undo); };
  if (run.progressRow)
    relay.bottomRow = [&run](std::string_view text, double seconds) {
      return Printable(run.progressRow(text, seconds));
    };
  plat::ChildRunEnd end;
  plat::RunResult& result = end.result;
  result = plat::RunProgram(run.argv, relay);
  if (run.ended) run.ended(result);
  // Debian's povray drawing into the terminal leaves it raw with the cursor
  // hidden; a child may leave its input non-blocking or the mouse on. Keys
  // typed for it are not ours.
  if (haveShell) tcsetattr(STDIN_FILENO, TCSAFLUSH, &shell);
  RestoreShellFlags();
  WriteCapability("sgr0");
  WriteCapability("cnorm");
  WriteModesOff();
  if (result.Failed() && run.failureNote) {
    std::string note = "\n";
    for (const std::string& line : run.failureNote(result)) note += Printable(line) + "\n";
    WriteAll(note);
    end.restStopped = WaitForEnter(haveShell ? shell : ShellSettings(), run.stopsRest);
  }
  SetHandedOver(false);
  return end;
}

}  // namespace terminal
