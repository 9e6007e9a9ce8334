// Signals, and giving the terminal back on every way out: what puts the
// terminal back is made ready beforehand, so that a signal handler can write
// it without calling into curses; the signals the event loop acts on (a
// resize, a stop, a return from one) come through a pipe it watches.
#pragma once
#include <termios.h>

#include <optional>
#include <string_view>

namespace terminal {

// The shell's settings of the terminal, kept at start and after each stop.
void KeepShellSettings();
const struct termios& ShellSettings();
// The descriptor flags as the shell had them: a child may leave its input
// non-blocking.
void RestoreShellFlags();

// What gives the terminal back: modesOff (every mode of ours and a child's
// off) while a child has the terminal, modesOff and rest while we have it.
void PrepareRestore(std::string_view modesOff, std::string_view rest);
void WriteModesOff();
// While a child has the terminal, an ending signal writes only the modes off:
// the screen is the child's.
void SetHandedOver(bool handedOver);

// Ends the panel on the signals that end it, giving the terminal back first;
// notes a resize, a stop and a return from one for the event loop.
void InstallSignalHandlers();
// The descriptor the event loop watches for noted signals, and the next
// one noted, if any.
int SignalDescriptor();
std::optional<int> TakeSignal();
// At the end: the noted signals as the system has them, the pipe closed.
void CloseSignalPipe();

// The whole job stops, as Ctrl-Z stops it in the shell, and goes on when
// the shell continues it with its own settings on the terminal, which are
// kept again. In a process group that no shell watches, the system
// discards the stop and we go on at once.
void StopTheJob();

}  // namespace terminal
