/*
 * Finds a program, runs it in a child process and waits for its end. RunProgram looks the file up
 * with FindOnPath, forks, and learns through a pipe whether exec worked, then from waitpid how the
 * program ended. While the child lives its pid stands in runningChild, which a signal handler may
 * read through RunningChild. DescribeOutcome turns the result into words.
 */
#include "platform/command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// Of a type that a signal handler can read whole while RunProgram sets it.
volatile sig_atomic_t runningChild = 0;

// 0 when the file can be run, else why not.
int NotExecutable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno;
  // A directory can pass the X_OK test, since there it means the right to search, so anything but
  // a regular file is refused first.
  if (!S_ISREG(st.st_mode)) return EACCES;
  return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// Holds SIGINT and SIGQUIT ignored for its lifetime.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The former actions are saved, so the destructor puts back whatever was set, be it a handler
    // or the default.
    sigaction(SIGINT, &ignore, &int_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction int_, quit_;
};

// The signals that end this process or that it notes for later: held
// back while the child is made, so that none is lost to the gap before its
// pid is known, and put back to their defaults in the child.
constexpr int kCaught[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};

// In the child: only async-signal-safe calls from here to exec.
[[noreturn]] void ExecChild(const char* path, char* const* argv, int reportFd) {
  // An ignored signal stays ignored across exec, so the program would otherwise never get the
  // SIGINT and SIGQUIT ignored by the parent. The defaults come before the unblocking, so that a
  // signal held since the fork meets the default action and not a handler of the parent's.
  for (int sig : kCaught) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(path, argv);
  int err = errno;
  (void)!write(reportFd, &err, sizeof err);
  // _exit runs no exit handlers and does not write out the parent's stdio buffers a second time.
  _exit(127);
}

}  // namespace

std::string FindOnPath(const std::string& name, int* error) {
  int dummy;
  int& err = error ? *error : dummy;
  // The error has a meaning only when the result is empty: a search that succeeds on PATH leaves
  // ENOENT or EACCES here.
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
    // An empty PATH entry is the current directory: "/usr/bin:" tries "/usr/bin/name" and then
    // "./name".
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    int why = NotExecutable(candidate);
    if (why == 0) return candidate;
    if (why == EACCES) err = EACCES;
    if (end == std::string::npos) return std::string();
    start = end + 1;
  }
}

RunResult RunProgram(const std::vector<std::string>& argv) {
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
  // Built before the fork, because the child may not allocate memory. The pointers lead into
  // argv's own strings, which outlive the call.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // A pipe closed by a successful exec; a failed one writes its errno.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result.code = errno;
    return result;
  }
  // In force before the child exists, so that an interrupt from the terminal cannot end this
  // process while the program runs. Every return from here on restores the old actions.
  InterruptsIgnored ignored;
  sigset_t held, before;
  sigemptyset(&held);
  for (int sig : kCaught) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before);
  pid_t pid = fork();
  if (pid == 0) ExecChild(path.c_str(), args.data(), report[1]);
  if (pid > 0) runningChild = pid;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // The read below ends only when no write end is open, so the parent must close its own first.
  close(report[1]);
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
  int status = 0;
  // A child whose exec failed is waited for as well, or it would stay behind as a zombie.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  runningChild = 0;
  // Tested before the status: a failed exec also exits with 127, which a program that did run may
  // return too.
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
      // The name comes without "SIG", as in "KILL"; a signal without a name gives null and is
      // shown by its number.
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
