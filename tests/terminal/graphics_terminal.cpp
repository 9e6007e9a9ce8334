// Test fixture: runs a program on a pseudo-terminal of its own between it and
// the terminal it is started in, and answers the program's device attributes
// query ("ESC [ c") as a terminal with sixel graphics would, or with kitty
// graphics too; the terminal outside never sees the query. Everything the
// program writes is also appended to a file.
//
//   graphics_terminal sixel|kitty LOG PROGRAM [ARGS...]
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/files.h"

using plat::WriteAll;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: graphics_terminal sixel|kitty LOG PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string answer = std::strcmp(argv[1], "kitty") == 0
                                 ? "\033_Gi=31;OK\033\\\033[?62;22c"
                                 : "\033[?62;4;22c";
  FILE* log = std::fopen(argv[2], "ab");
  termios outside;
  winsize size;
  tcgetattr(STDIN_FILENO, &outside);
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  int master = -1;
  pid_t child = forkpty(&master, nullptr, &outside, &size);
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  termios raw = outside;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const std::string query = "\033[c";
  std::string pending;  // the program's output that may hold the start of a query
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {master, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    char buf[4096];
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) WriteAll(master, std::string_view(buf, static_cast<size_t>(n)));
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      pending.append(buf, static_cast<size_t>(n));
      for (size_t at; (at = pending.find(query)) != std::string::npos;) {
        pending.erase(at, query.size());
        WriteAll(master, answer);
      }
      // A query cut at the end of this read waits for the rest.
      size_t keep = 0;
      for (size_t k = 1; k < query.size(); ++k)
        if (pending.size() >= k && pending.compare(pending.size() - k, k, query, 0, k) == 0) keep = k;
      std::string out = pending.substr(0, pending.size() - keep);
      pending.erase(0, out.size());
      WriteAll(STDOUT_FILENO, out);
      if (log) {
        std::fwrite(out.data(), 1, out.size(), log);
        std::fflush(log);
      }
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &outside);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
