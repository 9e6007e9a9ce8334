/*
 * Starts a child with its standard input and output on one end of a socket pair and talks to it
 * over the other. A failed start leaves pid and socket at -1 and an errno, which Ending puts into
 * words. Ending hangs up, reaps the child once and keeps the text; the destructor calls it for the
 * same cleanup.
 */
#include "platform/process/connected_child.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process/command.h"
#include "platform/process/spawn_child.h"

namespace plat {

ConnectedChild::ConnectedChild(const std::vector<std::string>& argv) : program_(argv.at(0)) {
  int pair[2];
  // Close-on-exec keeps our end out of the child, which would otherwise never see us hang up; the
  // copies dup2 makes lose the flag.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    startError_ = errno;
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
  // Nothing of its may reach the screen the panel draws; elsewhere (a log,
  // a test's output) what it says of a fault is worth keeping.
  if (isatty(STDERR_FILENO)) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int error = SpawnChild(argv[0], argv, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  // While we held this end too, a read on ours would not return 0 after the child had gone.
  close(pair[1]);
  if (error != 0) {
    startError_ = error;
    close(pair[0]);
    return;
  }
  pid_ = pid;
  socket_ = pair[0];
}

ConnectedChild::~ConnectedChild() { Ending(); }

bool ConnectedChild::Send(const std::string& bytes) const {
  for (size_t done = 0; done < bytes.size();) {
    // MSG_NOSIGNAL: a child that has gone is an answer, not a SIGPIPE.
    ssize_t n = send(socket_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string ConnectedChild::Ending() {
  // Hung up before the wait: a child that reads until end of input would otherwise never exit.
  if (socket_ >= 0) {
    close(socket_);
    socket_ = -1;
  }
  RunResult result;
  result.program = program_;
  if (pid_ > 0) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A later call, such as the destructor's, skips the wait and returns the saved text.
    pid_ = -1;
    result.outcome = WIFSIGNALED(status) ? RunResult::Outcome::Signalled : RunResult::Outcome::Exited;
    result.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
    ending_ = DescribeOutcome(result);
  } else if (ending_.empty()) {
    result.outcome = RunResult::Outcome::NotStarted;
    result.code = startError_;
    ending_ = DescribeOutcome(result);
  }
  return ending_;
}

}  // namespace plat
