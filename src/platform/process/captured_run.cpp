/*
 * Runs a program without input and collects its output and error streams in memory until both end
 * or the time is up, then turns the result into a message for the user. Both pipes are polled
 * together, so a child that fills one is not left blocked while the other is being read. The exit
 * status is collected only after both streams have closed.
 */
#include "platform/process/captured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/files/unique_fd.h"
#include "platform/process/command.h"
#include "platform/process/spawn_child.h"

namespace plat {

namespace {

bool Pipe(UniqueFd& read, UniqueFd& write) {
  int fds[2];
  // Close-on-exec keeps the pipe ends themselves out of the child; the copies that dup2 makes at
  // its standard streams stay open.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  read = UniqueFd(fds[0]);
  write = UniqueFd(fds[1]);
  return true;
}

}  // namespace

CapturedRun RunCaptured(const std::vector<std::string>& argv, int timeoutSeconds) {
  CapturedRun run;
  // A name with a slash is used as it stands, without a search. argv must hold at least the
  // program.
  std::string path = argv[0].find('/') == std::string::npos ? FindOnPath(argv[0], &run.error) : argv[0];
  if (path.empty()) return run;
  UniqueFd outRead, outWrite, errRead, errWrite;
  if (!Pipe(outRead, outWrite) || !Pipe(errRead, errWrite)) {
    run.error = errno;
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errWrite.get(), STDERR_FILENO);
  pid_t pid = 0;
  int spawned = SpawnChild(path, argv, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.error = spawned;
    return run;
  }
  run.started = true;
  // The parent has to give up its write ends, or the reads would never see the end of the streams.
  outWrite = UniqueFd();
  errWrite = UniqueFd();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool killed = false;
  for (int open = 2; open > 0;) {
    pollfd fds[2] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // After the kill the timeout is -1: poll then waits without limit for the remaining output and
    // the end of the streams.
    int ready = poll(fds, 2, killed ? -1 : static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      kill(pid, SIGKILL);
      killed = true;
      continue;
    }
    for (int k = 0; k < 2; ++k) {
      if (!fds[k].revents || fds[k].fd < 0) continue;
      char buf[4096];
      ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      // End of stream and a read error both close this side; poll ignores a negative descriptor
      // from then on.
      if (n <= 0) {
        (k == 0 ? outRead : errRead) = UniqueFd();
        --open;
        continue;
      }
      (k == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
    }
    if (!outRead && !errRead) break;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal is stored as 128 plus its number, so a child ended by SIGKILL at the timeout gives
  // 128 + 9 = 137, and CapturedComplaint takes the 128 off again.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string CapturedComplaint(const CapturedRun& run, const std::string& program) {
  if (!run.started)
    return run.error == ENOENT ? program + " was not found on PATH"
                               : program + " could not be started: " + std::strerror(run.error);
  std::string said;
  // Standard output is used only when the error stream holds nothing but blank lines. Trailing
  // blanks and empty lines are dropped: "a \n\nb\n" becomes "a\r\nb".
  for (const std::string* stream : {&run.err, &run.out}) {
    size_t start = 0;
    while (start < stream->size()) {
      size_t end = stream->find('\n', start);
      if (end == std::string::npos) end = stream->size();
      std::string line = stream->substr(start, end - start);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
      if (!line.empty()) said += (said.empty() ? "" : "\r\n") + line;
      start = end + 1;
    }
    if (!said.empty()) break;
  }
  if (!said.empty()) return said;
  if (run.status > 128) return program + " was ended by signal " + std::to_string(run.status - 128);
  return program + " ended with exit status " + std::to_string(run.status);
}

}  // namespace plat
