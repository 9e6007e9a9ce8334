#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/process/command.h"

namespace terminal {

namespace {

// A child that ignores the signal that ends the panel gets this long, then
// SIGKILL.
constexpr int kChildGraceMs = 3000;

struct termios shellTermios;
int shellFlags = 0;
char restoreBytes[512];
size_t restoreLength = 0, modesLength = 0, shownLength = 0;
volatile sig_atomic_t handedOver = 0;
// Two buffers: a handler reads the one last given while the next is filled.
// Its size holds the undo of every mode and sequence of the relay's tables.
char childRestore[2][4096];
size_t childLength[2] = {0, 0};
volatile sig_atomic_t childCurrent = 0;
int signalPipe[2] = {-1, -1};

void AppendRestore(std::string_view bytes) {
  if (restoreLength + bytes.size() >= sizeof restoreBytes) return;
  std::memcpy(restoreBytes + restoreLength, bytes.data(), bytes.size());
  restoreLength += bytes.size();
}

void Sleep(long ms) {
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// Only async-signal-safe calls from here on.
void EndFromSignal(int sig) {
  if (sig == SIGTERM || sig == SIGHUP) {
    // The program that has the terminal ends first, so that nothing goes on
    // writing into the shell's terminal.
    pid_t child = plat::RunningChild();
    if (child > 0) {
      kill(child, sig);
      auto waitFor = [child](int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
          if (waitpid(child, nullptr, WNOHANG) != 0) return true;
          Sleep(10);
        }
        return false;
      };
      if (!waitFor(kChildGraceMs)) {
        kill(child, SIGKILL);
        waitFor(kChildGraceMs);
      }
    }
  }
  if (handedOver) {
    int current = childCurrent;
    (void)!write(STDOUT_FILENO, childRestore[current], childLength[current]);
    // The tracer's last line may be unfinished (a progress count ends in a
    // CR): the shell's word about the signal goes below it, not over it.
    (void)!write(STDOUT_FILENO, "\r\n", 2);
  }
  (void)!write(STDOUT_FILENO, restoreBytes, handedOver ? shownLength : restoreLength);
  // What was typed or clicked for the panel is not the shell's.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &shellTermios);
  fcntl(STDIN_FILENO, F_SETFL, shellFlags);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Ctrl-C and Ctrl-\ make signals only while the terminal is in the shell's
// mode, between a run and the panel or after a stop: keys typed then end
// nothing. Sent by kill, they end the panel.
void EndUnlessTyped(int sig, siginfo_t* info, void*) {
  if (info->si_code == SI_KERNEL) return;
  EndFromSignal(sig);
}

// Noted for the event loop, which acts on it between events.
void NoteSignal(int sig) {
  int saved = errno;
  unsigned char b = static_cast<unsigned char>(sig);
  (void)!write(signalPipe[1], &b, 1);
  errno = saved;
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = handler == NoteSignal ? SA_RESTART : SA_ONSTACK;
  sigaction(sig, &sa, nullptr);
}

// SIGTSTP with its default action while it lives: a stop stops this
// process with the rest of its job, without a word from us.
class StopsWithTheJob {
 public:
  StopsWithTheJob() {
    struct sigaction stop;
    std::memset(&stop, 0, sizeof stop);
    stop.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &stop, &ours_);
  }
  ~StopsWithTheJob() { sigaction(SIGTSTP, &ours_, nullptr); }
  StopsWithTheJob(const StopsWithTheJob&) = delete;
  StopsWithTheJob& operator=(const StopsWithTheJob&) = delete;

 private:
  struct sigaction ours_;
};

}  // namespace

void KeepShellSettings() {
  tcgetattr(STDIN_FILENO, &shellTermios);
  shellFlags = fcntl(STDIN_FILENO, F_GETFL);
}

const struct termios& ShellSettings() { return shellTermios; }

void RestoreShellFlags() { fcntl(STDIN_FILENO, F_SETFL, shellFlags); }

void PrepareRestore(std::string_view modesOff, std::string_view shown, std::string_view screen) {
  restoreLength = 0;
  AppendRestore(modesOff);
  modesLength = restoreLength;
  AppendRestore(shown);
  shownLength = restoreLength;
  AppendRestore(screen);
}

void PrepareChildRestore(std::string_view bytes) {
  int next = 1 - childCurrent;
  if (bytes.size() > sizeof childRestore[next]) return;
  std::memcpy(childRestore[next], bytes.data(), bytes.size());
  childLength[next] = bytes.size();
  // A handler that comes after the switch finds the bytes in place.
  std::atomic_signal_fence(std::memory_order_release);
  childCurrent = next;
}

void WriteModesOff() { (void)!write(STDOUT_FILENO, restoreBytes, modesLength); }

void SetHandedOver(bool on) {
  PrepareChildRestore("");
  handedOver = on ? 1 : 0;
}

void InstallSignalHandlers() {
  if (signalPipe[0] < 0) pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK);
  // A crash from a stack overflow still gives the terminal back.
  static char altStack[1 << 16];
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof altStack;
  sigaltstack(&stack, nullptr);
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Handle(sig, EndFromSignal);
  for (int sig : {SIGINT, SIGQUIT}) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = EndUnlessTyped;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(sig, &sa, nullptr);
  }
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) Handle(sig, NoteSignal);
}

void CloseSignalPipe() {
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) signal(sig, SIG_DFL);
  for (int& end : signalPipe) {
    if (end >= 0) close(end);
    end = -1;
  }
}

int SignalDescriptor() { return signalPipe[0]; }

std::optional<int> TakeSignal() {
  unsigned char sig;
  if (read(signalPipe[0], &sig, 1) != 1) return std::nullopt;
  return sig;
}

void StopTheJob() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  {
    StopsWithTheJob stops;
    kill(0, SIGTSTP);
  }
  tcgetattr(STDIN_FILENO, &shellTermios);
}

}  // namespace terminal
