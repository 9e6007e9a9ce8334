#include "platform/process/companion.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

// The build sets it from the install's directories, so that the lookup and
// the install rules agree; relative, so that an install under any prefix
// (cmake --install --prefix) finds its own companions.
#ifndef ORVALENT_LIBEXEC_FROM_BINDIR
#error "the build names the libexec directory from the binary's (cmake/companion.cmake)"
#endif

namespace plat {

namespace {

std::string DirectoryOf(const std::string& file) {
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string Joined(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// As the shell runs it: a regular file we may execute.
bool ExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// "/usr/bin/../libexec/orvalent" read as "/usr/libexec/orvalent", for the
// message; only a leading ".." is folded, which is all the install makes.
std::string Folded(std::string dir, std::string relative) {
  while (relative.rfind("../", 0) == 0 && dir != "/") {
    dir = DirectoryOf(dir);
    relative.erase(0, 3);
  }
  return Joined(dir, relative);
}

}  // namespace

std::string RunningProgram() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length < 0) throw std::system_error(errno, std::generic_category(), "/proc/self/exe");
  if (length == static_cast<ssize_t>(sizeof buffer))
    throw std::system_error(ENAMETOOLONG, std::generic_category(), "/proc/self/exe");
  return std::string(buffer, static_cast<size_t>(length));
}

std::string CompanionOf(const std::string& program, const std::string& name) {
  const std::string binDir = DirectoryOf(program);
  const std::string libexecDir = Folded(binDir, ORVALENT_LIBEXEC_FROM_BINDIR);
  for (const std::string& dir : {binDir, libexecDir}) {
    std::string candidate = Joined(dir, name);
    if (ExecutableFile(candidate)) return candidate;
  }
  throw CompanionMissing(name + " is missing: it is neither beside " + program + " nor in " + libexecDir +
                         "; the program's install is incomplete");
}

std::string CompanionProgram(const std::string& name) { return CompanionOf(RunningProgram(), name); }

}  // namespace plat
