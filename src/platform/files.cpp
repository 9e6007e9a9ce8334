/*
 * Reads, writes and lists files through POSIX calls, with failures handed back as an errno or its
 * text. ReplaceFile follows links to the real target, fills a temporary file in the same directory
 * and renames it over the target. Where the directory refuses a new file but the target itself is
 * writable, WriteInPlace overwrites it instead. WriteAll does the writing on both roads.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

namespace plat {

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ReadResult ReadWhole(const std::string& path) {
  ReadResult r;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.error = errno;
    return r;
  }
  struct stat st;
  // open succeeds on a directory when reading, so it is told apart here.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    r.error = EISDIR;
    return r;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = errno;
      close(fd);
      return r;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  // Set only after the whole file was read: a failure midway returns no partial bytes, while an
  // empty file gives an empty string and not a missing one.
  r.bytes = std::move(bytes);
  return r;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write may take fewer bytes than asked, so the next round goes on after those taken.
    done += static_cast<size_t>(n);
  }
  return true;
}

namespace {

// The file that a write to path really changes: links followed.
std::string ResolveLinks(const std::string& path) {
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    char buf[PATH_MAX];
    ssize_t n = readlink(target.c_str(), buf, sizeof buf - 1);
    // readlink fails on a name that is no link or does not exist, which ends the chain; a link to
    // a missing file thus gives that file's name.
    if (n < 0) break;
    std::string link(buf, static_cast<size_t>(n));
    if (link[0] == '/') {
      target = link;
    } else {
      size_t slash = target.rfind('/');
      // A relative link counts from the directory that holds it: "logs/a" leading to "b" becomes
      // "logs/b".
      target = slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
  }
  return target;
}

std::string Reason(int err) { return std::strerror(err); }

std::string WriteInPlace(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved first, as close may change errno.
  int err = errno;
  close(fd);
  return ok ? std::string() : Reason(err);
}

}  // namespace

std::string ReplaceFile(const std::string& path, const std::string& bytes) {
  std::string target = ResolveLinks(path);
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Reason(EISDIR);
  // A file the user may not write stays as it is, though its directory
  // would let a new file be renamed over it.
  if (exists && access(target.c_str(), W_OK) != 0) return Reason(errno);

  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The same directory keeps the rename within one file system, and the leading dot keeps the
  // temporary file out of RegularFiles. "out/a.cfg" gives "out/.a.cfg.XXXXXX", whose X's mkstemp
  // replaces in the buffer.
  std::string tmpl = (slash == std::string::npos ? "" : dir) + "." + base + ".XXXXXX";
  std::vector<char> tmp(tmpl.begin(), tmpl.end());
  tmp.push_back('\0');
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    int err = errno;
    // A writable file in a directory that takes no new files.
    if (exists && (err == EACCES || err == EROFS || err == EPERM) &&
        access(target.c_str(), W_OK) == 0)
      return WriteInPlace(target, bytes);
    return Reason(err);
  }
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can be read only by setting it, so it is put back at once. With 022 a new file
    // gets 0644; mkstemp's own mode would leave it to its owner alone.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // Flushed before the rename, so that after a crash the name does not lead to a file whose bytes
  // never reached the disk.
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  int err = errno;
  close(fd);
  if (ok && rename(tmp.data(), target.c_str()) == 0) return std::string();
  // When the steps above worked, err is stale and the reason is the rename's.
  if (ok) err = errno;
  unlink(tmp.data());
  return Reason(err);
}

std::vector<std::string> RegularFiles(const std::string& dir, int& error) {
  std::vector<std::string> names;
  error = 0;
  DIR* d = opendir(dir.c_str());
  if (!d) {
    error = errno;
    return names;
  }
  // The descriptor belongs to d and is closed by closedir.
  int dfd = dirfd(d);
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      // Only links and file systems without types cost a stat.
      struct stat st;
      regular = fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plat
