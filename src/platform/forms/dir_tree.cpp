/*
 * Reads a directory into the rows of a list: its ancestors from the root down, then its
 * subdirectories, each indented by depth. Read resolves the path first and replaces the stored
 * state only when that works. RowPath turns a row number back into a path from the same two
 * vectors, so they and the rows have to be filled together.
 */
#include "platform/forms/dir_tree.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/files/text.h"

namespace plat {

namespace {

// Deep trees stay readable in a narrow list: the indent stops growing.
constexpr size_t kMaxIndent = 8;

std::string Physical(const std::string& dir) {
  // With a null buffer realpath allocates the result, which is freed here once copied.
  char* resolved = realpath(dir.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string path(resolved);
  free(resolved);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  return path;
}

bool IsDirectory(const std::string& dir, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  // A link, or an entry whose file system gives no type, needs a stat, which follows the link to
  // its target.
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st;
  return stat(JoinPath(dir, entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> Subdirectories(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* entry = readdir(d))
    if (entry->d_name[0] != '.' && IsDirectory(dir, *entry)) names.emplace_back(entry->d_name);
  closedir(d);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Ancestors(const std::string& path) {
  std::vector<std::string> rows{"/"};
  // For "/usr/lib" the slash at 4 gives "/usr"; the next search finds none, and substr with npos
  // adds the whole path. The root alone never enters the loop.
  for (size_t slash = path.find('/', 1); !path.empty() && path != "/";
       slash = path.find('/', slash + 1)) {
    rows.push_back(path.substr(0, slash));
    if (slash == std::string::npos) break;
  }
  return rows;
}

std::string Indented(size_t level, const std::string& name) {
  return std::string(std::min(level, kMaxIndent), ' ') + name;
}

}  // namespace

bool DirTree::Read(const std::string& dir, ItemList& rows) {
  // dir may be a reference to path_ itself, as when a list is read again, so it is resolved before
  // path_ is assigned.
  std::string path = Physical(dir);
  if (path.empty()) return false;
  path_ = path;
  ancestors_ = Ancestors(path_);
  subdirs_ = Subdirectories(path_);
  rows.Clear();
  rows.items.reserve(ancestors_.size() + subdirs_.size());
  for (size_t k = 0; k < ancestors_.size(); ++k) {
    const std::string& a = ancestors_[k];
    // "/usr/lib" with a subdirectory "x" gives "/", "usr" indented by 1, "lib" by 2 and "x" by 3;
    // row 2 is marked.
    rows.items.push_back(Indented(k, k == 0 ? a : a.substr(a.rfind('/') + 1)));
  }
  for (const std::string& name : subdirs_) rows.items.push_back(Indented(ancestors_.size(), name));
  rows.Mark(static_cast<int>(ancestors_.size()) - 1);
  return true;
}

std::string DirTree::RowPath(int row) const {
  if (row < 0) return std::string();
  size_t r = static_cast<size_t>(row);
  if (r < ancestors_.size()) return ancestors_[r];
  // Rows past the ancestors count from the first subdirectory: with three ancestors, row 3 is
  // subdirectory 0.
  r -= ancestors_.size();
  return r < subdirs_.size() ? JoinPath(path_, subdirs_[r]) : std::string();
}

void DirTree::Clear(ItemList& rows) {
  path_.clear();
  ancestors_.clear();
  subdirs_.clear();
  rows.Clear();
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace plat
