/*
 * Runs programs for the benchmarks and times them, either to their end with output discarded or
 * live on a pseudo-terminal. For a live run the constructor forks the child, callers alternate
 * Write and ReadUntilQuiet to time each answer, and End stops the child and hands back its
 * resource usage. Reap is the one place where that child is collected; it fills usage_ and clears
 * pid_, which End and the destructor test before sending a signal.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

std::vector<std::string> TerminalEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    // rfind with position 0 gives 0 only for a variable that starts with the name, so a nonzero
    // result from all four keeps it. Dropping the old TERM and LC_ALL leaves no duplicates beside
    // the values appended below.
    if (var.rfind("TERM=", 0) && var.rfind("LC_ALL=", 0) && var.rfind("LINES=", 0) &&
        var.rfind("COLUMNS=", 0))
      env.push_back(var);
  }
  env.push_back("TERM=xterm-256color");
  env.push_back("LC_ALL=C.UTF-8");
  return env;
}

double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  // An even count averages the middle two: 1, 2, 4, 9 gives 3.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int ReadRunsAndProgram(int argc, char** argv, const char* benchName, int& runs,
                       std::string& program) {
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0) {
    runs = std::max(1, std::atoi(argv[i + 1]));
    i += 2;
  }
  // Exactly one argument must remain: with "--runs 5 prog" argc is 4 and i is 3.
  if (i + 1 != argc) {
    std::fprintf(stderr, "usage: %s [--runs N] PROGRAM\n", benchName);
    return 2;
  }
  program = std::filesystem::absolute(argv[i]).string();
  if (access(program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "cannot run %s\n", program.c_str());
    return 1;
  }
  return 0;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double RunQuietlyMs(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(args[0], args.data());
    // _exit rather than exit, so the child does not flush stdio buffers copied from the parent.
    _exit(127);
  }
  int status;
  waitpid(pid, &status, 0);
  return Ms(Clock::now() - start);
}

void RatioRow(const char* what, double ours, double reference, const char* refName) {
  std::printf("%-44s %9.2f ms   %-26s %9.2f ms   ratio %.2f\n", what, ours, refName, reference,
              ours / reference);
}

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       int cols, int rows) {
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  winsize size{};
  size.ws_col = cols;
  size.ws_row = rows;
  // Taken before the fork, so start-up times include creating the process.
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + strerror(errno));
  if (pid_ == 0) {
    execvpe(args[0], args.data(), envp.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], strerror(errno));
    _exit(127);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0) End("", 0);
  if (master_ >= 0) close(master_);
}

void PtyProgram::Write(const std::string& bytes) {
  // write may take only part of the bytes, so the loop resumes after those accepted; an
  // interrupted call is retried, and any other error drops the rest.
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) return;
    if (n > 0) done += n;
  }
}

Burst PtyProgram::ReadUntilQuiet(int quietMs, int timeoutMs) {
  Burst burst;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto now = Clock::now();
    // The timeout covers only the wait for the first byte; after that each read moves the end to
    // quietMs past itself.
    auto until = burst.bytes ? burst.lastByte + std::chrono::milliseconds(quietMs) : deadline;
    if (now >= until) return burst;
    // The cast truncates, so 0.4 ms left would become a poll of 0 and spin; adding 1 makes it
    // wait.
    int waitMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()) + 1;
    pollfd p{master_, POLLIN, 0};
    int ready = poll(&p, 1, waitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return burst;  // the program closed its terminal
    burst.bytes += n;
    burst.lastByte = Clock::now();
  }
}

// Keeps draining the terminal while waiting, so a program blocked on a full
// output buffer can still end.
bool PtyProgram::Reap(int waitMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  do {
    int status;
    if (wait4(pid_, &status, WNOHANG, &usage_) == pid_) {
      // The pid may be reused once reaped, so it is forgotten here.
      pid_ = -1;
      return true;
    }
    ReadUntilQuiet(10, 10);
  } while (Clock::now() < deadline);
  return false;
}

rusage PtyProgram::End(const std::string& exitKeys, int graceMs) {
  if (pid_ <= 0) return usage_;
  if (!exitKeys.empty()) {
    Write(exitKeys);
    if (Reap(graceMs)) return usage_;
  }
  kill(pid_, SIGTERM);
  if (Reap(2000)) return usage_;
  kill(pid_, SIGKILL);
  Reap(5000);
  return usage_;
}
