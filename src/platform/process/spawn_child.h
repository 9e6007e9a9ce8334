// Starting a program without a shell as a child of its own: in a process
// group of its own, so that a Ctrl-C meant for the panel's child never reaches
// it, with every signal at its default and none blocked, whatever the panel's
// own handlers and mask are at the time.
#pragma once
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace plat {

// 0 with pid set, or the errno.
int SpawnChild(const std::string& path, const std::vector<std::string>& argv,
               const posix_spawn_file_actions_t& actions, pid_t& pid);

}  // namespace plat
