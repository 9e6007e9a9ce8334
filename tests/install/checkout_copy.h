// A copy of the checkout as a fresh clone has it: the files git keeps, with
// the working tree's changes and new files that are not ignored, and none of
// the builds or the panel's own files.
#pragma once
#include <filesystem>
#include <string>

#include "shell_run.h"

namespace testing_support {

// False when the source is no git checkout.
inline bool CopyCheckout(const std::string& source, const std::string& dest) {
  namespace fs = std::filesystem;
  auto listed = ShellRun("git -C " + ShellWord(source) + " ls-files -z --cached --others --exclude-standard");
  if (listed.status != 0) return false;
  size_t at = 0;
  while (at < listed.out.size()) {
    size_t end = listed.out.find('\0', at);
    if (end == std::string::npos) end = listed.out.size();
    std::string name = listed.out.substr(at, end - at);
    at = end + 1;
    fs::path from = fs::path(source) / name, to = fs::path(dest) / name;
    fs::file_status status = fs::symlink_status(from);
    if (!fs::exists(status)) continue;  // deleted, not yet committed
    fs::create_directories(to.parent_path());
    if (fs::is_symlink(status))
      fs::copy_symlink(from, to);
    else
      fs::copy_file(from, to);  // with its permissions: debian/rules stays executable
  }
  return true;
}

}  // namespace testing_support
