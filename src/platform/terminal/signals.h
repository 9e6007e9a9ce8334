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
// off), shown (plain colours, the cursor shown), and screen (the shell's
// screen again) while we have it.
void PrepareRestore(std::string_view modesOff, std::string_view shown, std::string_view screen);
void WriteModesOff();
// While a child has the terminal, an ending signal writes what undoes the
// child's modes, region and kept row (given anew as they change, empty
// once the relay has undone them itself), then the modes off and shown: the
// screen is the child's.
void SetHandedOver(bool handedOver);
void PrepareChildRestore(std::string_view bytes);

// Ends the panel on the signals that end it, giving the terminal back first;
// notes a resize, a stop and a return from one for the event loop.
void InstallSignalHandlers();
// The descriptor the event loop watches for noted signals, and the next
// one noted, if any.
int SignalDescriptor();
std::optional<int> TakeSignal();
// At the end: the noted signals as the system has them, the pipe closed.
void CloseSignalPipe();

// The whole job stops, as Ctrl-Z stops it in the shell, what was typed
// meanwhile for us dropped first, and goes on when
// the shell continues it with its own settings on the terminal, which are
// kept again. In a process group that no shell watches, the system
// discards the stop and we go on at once.
void StopTheJob();

}  // namespace terminal
