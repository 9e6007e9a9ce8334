/*
 * Tests, reads, writes and lists files through system calls. A read checks the kind by name, opens
 * the file, checks it again through the descriptor and then takes bytes up to a limit. The result
 * struct carries the outcome, so a failed step leaves a reason and no bytes.
 */
#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/unique_fd.h"

namespace plat {

namespace {
FileIdentity IdentityFrom(const struct stat& st) {
  return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}
}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  // Every failure of stat counts as absent, a directory on the way that may not be searched
  // included.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityFrom(st);
}

std::string NotRegularReason(mode_t mode) {
  return std::string("Not a regular file but ") + KindOf(mode);
}

UniqueFd OpenRegularFile(const std::string& path, ReadResult& r, int at) {
  // The kind first: opening a FIFO or a device can block, or never end.
  struct stat st;
  if (fstatat(at, path.c_str(), &st, 0) != 0) {
    // Links are followed, so a link to nothing is missing too; other errors, such as a denied
    // search, leave this false.
    r.missing = errno == ENOENT;
    r.reason = std::strerror(errno);
    return UniqueFd();
  }
  r.identity = IdentityFrom(st);
  if (!S_ISREG(st.st_mode)) {
    r.reason = NotRegularReason(st.st_mode);
    return UniqueFd();
  }
  r.regular = true;
  // The name may have come to mean a FIFO since the check above; O_NONBLOCK keeps the open from
  // waiting for its writer.
  UniqueFd fd(openat(at, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened;
  if (!fd || fstat(fd.get(), &opened) != 0) {
    r.reason = std::strerror(errno);
    return UniqueFd();
  }
  if (!S_ISREG(opened.st_mode)) {
    r.reason = NotRegularReason(opened.st_mode);
    return UniqueFd();
  }
  if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
    r.reason = "It was replaced by another file while it was opened";
    return UniqueFd();
  }
  // Taken again from the descriptor, since the size may have changed since the first look and
  // ReadFile computes its tail offset from it.
  r.identity = IdentityFrom(opened);
  return fd;
}

ReadResult ReadFile(const std::string& path, size_t limit, Keep keep, int at) {
  ReadResult r;
  UniqueFd fd = OpenRegularFile(path, r, at);
  if (!fd) return r;
  const off_t size = r.identity->size;
  off_t skipped = 0;
  if (keep == Keep::Tail && size > static_cast<off_t>(limit)) {
    // With size 100 and limit 30, reading starts at 70.
    skipped = size - static_cast<off_t>(limit);
    if (lseek(fd.get(), skipped, SEEK_SET) < 0) {
      r.reason = std::strerror(errno);
      return r;
    }
  }
  // Room for the file as it stands, grown should it grow meanwhile: a large
  // limit costs nothing for a small file. One byte past the limit tells
  // whether more follows.
  std::string bytes(std::min(limit, static_cast<size_t>(std::max<off_t>(size - skipped, 0))) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > limit) break;
      // With limit 10 and a file that grew from 4 bytes, the buffer goes 5, 10, 11; filling the
      // eleventh byte proves that more follows and ends the loop.
      bytes.resize(std::min(limit + 1, got * 2));
    }
    ssize_t n = read(fd.get(), &bytes[got], bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.reason = std::strerror(errno);
      return r;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // A tail that skipped anything is never whole, even when it reached the end of the file. The
  // probe byte past the limit is cut off below.
  r.whole = got <= limit && skipped == 0;
  bytes.resize(std::min(got, limit));
  r.bytes = std::move(bytes);
  return r;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero for a non-empty request counts as a failure, as retrying might never end.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::vector<std::string> RegularFiles(const std::string& dir, int& error) {
  std::vector<std::string> names;
  error = 0;
  DIR* d = opendir(dir.c_str());
  if (!d) {
    error = errno;
    return names;
  }
  int dfd = dirfd(d);
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      // Only links and file systems without types cost a stat.
      struct stat st;
      // A link to nothing fails here and is left out without setting error.
      regular = fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.emplace_back(e->d_name);
  }
  closedir(d);
  // readdir gives names in no promised order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plat
