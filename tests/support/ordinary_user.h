// Runs a check as a user whom permission bits stop: the test's own user when
// it is not root, otherwise "nobody" (or the user asked for) in a child
// process.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

constexpr uid_t kNobody = 65534;

enum class AsUser { Held, Failed, NotPossible };

// The check must not use gtest assertions: in the child they would be lost.
inline AsUser RunAsUser(uid_t uid, gid_t gid, const std::function<bool()>& check) {
  if (geteuid() != 0) return check() ? AsUser::Held : AsUser::Failed;
  pid_t pid = fork();
  if (pid < 0) return AsUser::NotPossible;
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(77);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return AsUser::Failed;
  if (WEXITSTATUS(status) == 77) return AsUser::NotPossible;
  return WEXITSTATUS(status) == 0 ? AsUser::Held : AsUser::Failed;
}

inline AsUser RunAsOrdinaryUser(const std::function<bool()>& check) {
  return RunAsUser(kNobody, kNobody, check);
}

}  // namespace testing_support
