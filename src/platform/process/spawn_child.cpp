/*
 * Starts a program directly from its path, with the caller's environment and file actions, and
 * returns the error number that posix_spawn itself gives.
 */
#include "platform/process/spawn_child.h"

#include <signal.h>

extern char** environ;

namespace plat {

int SpawnChild(const std::string& path, const std::vector<std::string>& argv,
               const posix_spawn_file_actions_t& actions, pid_t& pid) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The attributes name no group, so the default 0 holds: the child's group id is its own pid.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn finds the end of the arguments by this null.
  args.push_back(nullptr);
  int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

}  // namespace plat
