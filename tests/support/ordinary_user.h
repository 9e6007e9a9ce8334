// Runs a check as a user whom permission bits stop: the test's own user when
// it is not root, otherwise "nobody" in a child process.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

constexpr uid_t kNobody = 65534;

enum class AsUser { Held, Failed, NotPossible };

// The check must not use gtest assertions: in the child they would be lost.
inline AsUser RunAsOrdinaryUser(const std::function<bool()>& check) {
  if (geteuid() != 0) return check() ? AsUser::Held : AsUser::Failed;
  pid_t pid = fork();
  if (pid < 0) return AsUser::NotPossible;
  if (pid == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(77);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return AsUser::Failed;
  if (WEXITSTATUS(status) == 77) return AsUser::NotPossible;
  return WEXITSTATUS(status) == 0 ? AsUser::Held : AsUser::Failed;
}

}  // namespace testing_support
