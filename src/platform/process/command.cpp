#include "platform/process/command.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/files/unique_fd.h"
#include "platform/process/relay_filter.h"

namespace plat {

namespace {

volatile sig_atomic_t runningChild = 0;

// 0 when the file can be run, else why not.
int NotExecutable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EACCES;
  return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// Signal actions set for its lifetime; the old ones come back after.
class ActionsWhileAlive {
 public:
  ActionsWhileAlive(std::initializer_list<int> signals, void (*handler)(int), int flags = 0) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (int sig : signals) {
      old_.emplace_back(sig, action);
      sigaction(sig, &action, &old_.back().second);
    }
  }
  ~ActionsWhileAlive() {
    for (auto& [sig, old] : old_) sigaction(sig, &old, nullptr);
  }
  ActionsWhileAlive(const ActionsWhileAlive&) = delete;
  ActionsWhileAlive& operator=(const ActionsWhileAlive&) = delete;

 private:
  std::vector<std::pair<int, struct sigaction>> old_;
};

// The signals that end this process or that it notes for later: held
// back while the child is made, so that none is lost to the gap before its
// pid is known, and put back to their defaults in the child.
constexpr int kCaught[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};

// In the child: only async-signal-safe calls from here to exec.
[[noreturn]] void ExecChild(const char* path, char* const* argv, int reportFd) {
  for (int sig : kCaught) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(path, argv);
  int err = errno;
  (void)!write(reportFd, &err, sizeof err);
  _exit(127);
}

// Wakes the relay when the program ends or stops, or the terminal's size
// changes: each signal's number into a pipe.
int wakePipe[2] = {-1, -1};

void Wake(int sig) {
  int saved = errno;
  unsigned char b = static_cast<unsigned char>(sig);
  (void)!write(wakePipe[1], &b, 1);
  errno = saved;
}

// The wake pipe for one run: nothing an earlier run left in it is this
// run's, and none is left open when the program ends.
class WakePipeWhileAlive {
 public:
  WakePipeWhileAlive() { (void)!pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK); }
  ~WakePipeWhileAlive() {
    for (int& end : wakePipe) {
      if (end >= 0) close(end);
      end = -1;
    }
  }
  WakePipeWhileAlive(const WakePipeWhileAlive&) = delete;
  WakePipeWhileAlive& operator=(const WakePipeWhileAlive&) = delete;
};

// After the program has ended, its terminal quiet this long ends the relay,
// and this long in all: what it left running may keep the terminal open.
constexpr int kQuietMs = 100, kDrainMs = 1000;

long NowMs() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

// The time a run has had: from its start to now or its end, without the
// time it was stopped. The bottom row's clock and the run's result both
// read it, so that the two never differ on what a stop took, and no row
// drawn from the output read after the end shows more than the result.
class RunTime {
 public:
  explicit RunTime(long startedAt) : startedAt_(startedAt) {}
  void Stopped() { stoppedAt_ = NowMs(); }
  void Continued() { stoppedFor_ += NowMs() - stoppedAt_; }
  void Ended(long at) { endedAt_ = at; }
  double Seconds() const {
    return static_cast<double>(endedAt_.value_or(NowMs()) - startedAt_ - stoppedFor_) / 1000.0;
  }

 private:
  long startedAt_, stoppedAt_ = 0, stoppedFor_ = 0;
  std::optional<long> endedAt_;
};

// The user's terminal's size to the program's, a row less where the
// bottom row is kept; the row's number, 0 for none.
int CopySize(int from, int to, bool keepRow) {
  struct winsize ws;
  if (ioctl(from, TIOCGWINSZ, &ws) != 0) return 0;
  int kept = keepRow && ws.ws_row > 1 ? ws.ws_row : 0;
  if (kept) --ws.ws_row;
  ioctl(to, TIOCSWINSZ, &ws);
  return kept;
}

int Columns(int fd) {
  struct winsize ws;
  return ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 ? ws.ws_col : 80;
}

// The text cut to the cells of a row less its last, where a character
// would leave the cursor waiting to wrap.
std::string FittedRow(std::string_view text, int cols) {
  std::string out;
  int cells = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8SequenceLength(text, i);
    if (n == 0) n = 1;
    int w = n == 1 && static_cast<unsigned char>(text[i]) >= 0x80 ? 1 : CharWidth(DecodeUtf8(text, i, n));
    if (w < 0 || cells + w > cols - 1) break;
    out.append(text, i, n);
    cells += w;
    i += n;
  }
  return out;
}

// The caller's row under the program's terminal, drawn anew when its text
// changes or the program may have erased it.
class BottomRow {
 public:
  BottomRow(const Relay& relay, RelayFilter& filter, const RunTime& time)
      : relay_(relay), filter_(filter), time_(time) {}
  void Update(bool wrote) {
    if (!relay_.bottomRow) return;
    long now = NowMs();
    if (!wrote && now - calledAt_ < 1000) return;
    calledAt_ = now;
    std::string row =
        FittedRow(relay_.bottomRow(filter_.TakeText(), time_.Seconds()), Columns(relay_.output));
    bool erased = filter_.TakeRowErased();
    if (!filter_.RowMayBeDrawn() || (row == drawn_ && !erased)) return;
    WriteAll(relay_.output, filter_.DrawRow(row));
    drawn_ = row;
  }
  void Resized() {
    drawn_.clear();
    WriteAll(relay_.output, filter_.BeginRow());
    calledAt_ = 0;
    Update(false);
  }

 private:
  const Relay& relay_;
  RelayFilter& filter_;
  const RunTime& time_;
  std::string drawn_;
  long calledAt_ = 0;
};

// flush: what was typed before is the panel's, not the program's.
void MakeRaw(int fd, const struct termios& settings, bool flush) {
  struct termios raw = settings;
  cfmakeraw(&raw);
  tcsetattr(fd, flush ? TCSAFLUSH : TCSADRAIN, &raw);
}

// Where the suspend key (Ctrl-Z) is among keys typed for the program, while
// its terminal makes signals of keys. The program's process group has no
// parent in its session, so the system discards the stop that the key would
// make there: the relay stops the group itself.
size_t SuspendKeyAt(int master, std::string_view keys) {
  struct termios t;
  if (tcgetattr(master, &t) != 0 || !(t.c_lflag & ISIG) || t.c_cc[VSUSP] == _POSIX_VDISABLE)
    return std::string_view::npos;
  return keys.find(static_cast<char>(t.c_cc[VSUSP]));
}

// To the process group in front on the program's terminal, or the program.
void SignalProgram(int master, pid_t pid, int sig) {
  pid_t group = tcgetpgrp(master);
  kill(-(group > 0 ? group : pid), sig);
}

// Takes what the signals left in the wake pipe; a new size is passed on
// by resize. Whether a stop was asked for.
template <typename Resize>
bool ReadWakes(const Resize& resize) {
  bool stop = false;
  for (unsigned char sig; read(wakePipe[0], &sig, 1) == 1;) {
    if (sig == SIGWINCH) resize();
    stop = stop || sig == SIGTSTP;
  }
  return stop;
}

// Until the program has ended (its wait status comes back): keys to its
// terminal, its output to ours and into what is kept, sizes on. A stop of
// the program gives the user's terminal back as it was and stops us too.
// seconds: from startedAt to the end, without the time it was stopped.
int Relayed(int master, pid_t pid, const Relay& relay, std::optional<struct termios>& user,
            KeptOutput& kept, RelayFilter& filter, long startedAt, double& seconds) {
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  bool keepRow = relay.KeepsBottomRow();
  RunTime time(startedAt);
  BottomRow row(relay, filter, time);
  auto undo = [&] { return filter.Restore() + filter.EndRow(); };
  // The undo is made ready before what it undoes reaches the terminal.
  auto noteUndo = [&] {
    if (relay.undoChanged && filter.TakeRestoreChanged()) relay.undoChanged(undo());
  };
  // The size is given anew after a stop or a change of size.
  auto resize = [&] {
    if (!user) return;
    int kept = CopySize(relay.terminal, master, keepRow);
    if (!keepRow) return;
    filter.SetReservedRow(kept);
    noteUndo();
    row.Resized();
  };
  noteUndo();
  if (keepRow) row.Resized();
  int status = 0;
  bool reaped = false, masterOpen = true, inputOpen = user.has_value();
  long endedAt = 0;
  std::string typed;  // not yet taken by the program's terminal
  static char buf[1 << 16];
  for (;;) {
    if (!reaped) {
      pid_t w = waitpid(pid, &status, WNOHANG | WUNTRACED);
      if (w == pid && WIFSTOPPED(status)) {
        time.Stopped();
        // The shell gets its terminal whole: no mode of the program's, no
        // region, no row of ours; all of it comes back when we go on.
        if (relay.output >= 0) WriteAll(relay.output, undo());
        if (user) tcsetattr(relay.terminal, TCSADRAIN, &*user);
        if (relay.stopped) relay.stopped();
        // From here the run's time goes on: setting the terminal up again is
        // part of it, and the program runs before the relay reads again.
        time.Continued();
        if (user) {
          // The shell may have changed the terminal's settings meanwhile.
          struct termios now;
          if (tcgetattr(relay.terminal, &now) == 0) user = now;
          MakeRaw(relay.terminal, *user, false);
        }
        resize();
        if (relay.output >= 0) WriteAll(relay.output, filter.Reapply());
        SignalProgram(master, pid, SIGCONT);
        // Stops asked for before we went on were this stop: a storm of
        // them must not stop us again once the shell has continued us.
        ReadWakes(resize);
        continue;
      }
      if (w == pid || (w < 0 && errno == ECHILD)) {
        reaped = true;
        runningChild = 0;
        endedAt = NowMs();
        time.Ended(endedAt);
      }
    }
    if (reaped && (!masterOpen || NowMs() - endedAt >= kDrainMs)) break;
    pollfd fds[3] = {{masterOpen ? master : -1, static_cast<short>(POLLIN | (typed.empty() ? 0 : POLLOUT)), 0},
                     {wakePipe[0], POLLIN, 0},
                     {inputOpen && !reaped ? relay.terminal : -1, POLLIN, 0}};
    // The wait is bounded even before the end, in case a wake was lost.
    int ready = poll(fds, 3, reaped ? kQuietMs : 250);
    if (ready < 0 && errno != EINTR) masterOpen = inputOpen = false;
    if (ready == 0 && reaped) break;
    if (!reaped) row.Update(false);
    if (ready <= 0) continue;
    // A stop sent to us stops the program first; its stop then stops us
    // once, above, and nothing is left to stop us again after the run.
    if ((fds[1].revents & POLLIN) && ReadWakes(resize) && !reaped) SignalProgram(master, pid, SIGSTOP);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        std::string_view bytes(buf, static_cast<size_t>(n));
        kept.Append(bytes);
        if (relay.output >= 0) {
          std::string passed = filter.Pass(bytes);
          noteUndo();
          WriteAll(relay.output, passed);
        }
        row.Update(true);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        masterOpen = false;  // no program has the terminal open any more
      }
    }
    if ((fds[0].revents & POLLOUT) && !typed.empty()) {
      ssize_t n = write(master, typed.data(), typed.size());
      if (n > 0) typed.erase(0, static_cast<size_t>(n));
    }
    if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = read(relay.terminal, buf, sizeof buf);
      if (n > 0) {
        std::string_view keys(buf, static_cast<size_t>(n));
        size_t suspend = SuspendKeyAt(master, keys);
        typed.append(keys.substr(0, suspend));
        if (suspend != std::string_view::npos) SignalProgram(master, pid, SIGSTOP);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) inputOpen = false;
    }
  }
  if (!reaped) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    time.Ended(NowMs());
  }
  seconds = time.Seconds();
  return status;
}

}  // namespace

std::string FindOnPath(const std::string& name, int* error) {
  int dummy;
  int& err = error ? *error : dummy;
  err = ENOENT;
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos) {
    err = NotExecutable(name);
    return err ? std::string() : name;
  }
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = path.find(':', start);
    std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    int why = NotExecutable(candidate);
    if (why == 0) return candidate;
    if (why == EACCES) err = EACCES;
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
}

RunResult RunProgram(const std::vector<std::string>& argv, const Relay& relay) {
  RunResult result;
  if (argv.empty()) {
    result.code = EINVAL;
    return result;
  }
  result.program = argv[0];
  std::string path = FindOnPath(argv[0], &result.code);
  if (path.empty()) {
    if (result.code == ENOENT) result.outcome = RunResult::Outcome::NotFound;
    return result;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The program's terminal starts as the user's is now, before it is made raw.
  std::optional<struct termios> user;
  struct winsize size = {25, 80, 0, 0};
  if (relay.terminal >= 0) {
    struct termios t;
    if (tcgetattr(relay.terminal, &t) == 0) user = t;
    ioctl(relay.terminal, TIOCGWINSZ, &size);
    if (relay.KeepsBottomRow() && size.ws_row > 1) --size.ws_row;
  }
  // A pipe closed by a successful exec; a failed one writes its errno.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result.code = errno;
    return result;
  }
  ActionsWhileAlive ignored({SIGINT, SIGQUIT}, SIG_IGN);
  WakePipeWhileAlive wakePipeOpen;  // before the signals that write to it, so after them at the end
  ActionsWhileAlive wakes({SIGCHLD, SIGWINCH}, Wake, SA_RESTART);
  std::optional<ActionsWhileAlive> stops;
  if (relay.stopped) stops.emplace(std::initializer_list<int>{SIGTSTP}, Wake, SA_RESTART);
  sigset_t held, before;
  sigemptyset(&held);
  for (int sig : kCaught) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before);
  int masterFd = -1;
  long startedAt = NowMs();
  pid_t pid = forkpty(&masterFd, nullptr, user ? &*user : nullptr, &size);
  if (pid == 0) ExecChild(path.c_str(), args.data(), report[1]);
  if (pid > 0) runningChild = pid;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(report[1]);
  UniqueFd master(masterFd);
  if (pid < 0) {
    result.code = errno;
    close(report[0]);
    return result;
  }
  int execErr = 0;
  ssize_t n;
  while ((n = read(report[0], &execErr, sizeof execErr)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (user) MakeRaw(relay.terminal, *user, true);
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  RelayFilter filter(relay.KeepsBottomRow() && size.ws_row > 1 ? size.ws_row + 1 : 0, utf8);
  int status = Relayed(master.get(), pid, relay, user, result.output, filter, startedAt, result.seconds);
  if (relay.output >= 0) WriteAll(relay.output, filter.Finish() + filter.Restore() + filter.EndRow());
  if (relay.undoChanged) relay.undoChanged("");
  if (user) tcsetattr(relay.terminal, TCSADRAIN, &*user);
  runningChild = 0;
  if (n == static_cast<ssize_t>(sizeof execErr)) {
    result.code = execErr;
  } else if (WIFSIGNALED(status)) {
    result.outcome = RunResult::Outcome::Signalled;
    result.code = WTERMSIG(status);
  } else {
    result.outcome = RunResult::Outcome::Exited;
    result.code = WEXITSTATUS(status);
  }
  return result;
}

int RunningChild() { return runningChild; }

std::string DescribeOutcome(const RunResult& result) {
  switch (result.outcome) {
    case RunResult::Outcome::Exited: return "exit status " + std::to_string(result.code);
    case RunResult::Outcome::Signalled: {
      const char* abbrev = sigabbrev_np(result.code);
      return abbrev ? "signal SIG" + std::string(abbrev) : "signal " + std::to_string(result.code);
    }
    case RunResult::Outcome::NotFound:
      return result.program +
             (result.program.find('/') == std::string::npos ? " was not found on PATH" : " was not found");
    case RunResult::Outcome::NotStarted: break;
  }
  return result.program + " could not be started: " + std::strerror(result.code);
}

}  // namespace plat
