// A companion program that we talk to while it runs: started without a
// shell, its standard input and output one stream socket to us, in a
// process group of its own so that the terminal's job control is the
// panel's alone, and waited for when we hang up.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace plat {

class ConnectedChild {
 public:
  // Starts argv[0], a path. Started() tells whether it runs; if not,
  // Ending() says why.
  explicit ConnectedChild(const std::vector<std::string>& argv);
  ~ConnectedChild();
  ConnectedChild(const ConnectedChild&) = delete;
  ConnectedChild& operator=(const ConnectedChild&) = delete;

  bool Started() const { return pid_ > 0; }
  // Our end of the socket: a read that returns 0 means the child has gone.
  int Socket() const { return socket_; }
  // The whole of bytes sent; false when the child has gone.
  bool Send(const std::string& bytes) const;
  // Hangs up and waits for the child, then how it ended ("exit status 1",
  // "signal SIGSEGV"), or why it could not be started.
  std::string Ending();

 private:
  std::string program_;
  pid_t pid_ = -1;
  int socket_ = -1;
  int startError_ = 0;
  std::string ending_;
};

}  // namespace plat
