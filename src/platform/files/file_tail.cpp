/*
 * Opens the file whose unread rest is to be kept, compares it with the identity taken when it was
 * read, then copies from the stored offset to its end into a descriptor that stands where the tail
 * belongs.
 */
#include "platform/files/file_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

std::string OpenKeptTail(const KeptTail& tail, OpenTail& open) {
  open.fd = UniqueFd(::open(tail.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st;
  if (!open.fd || fstat(open.fd.get(), &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return NotRegularReason(st.st_mode);
  FileIdentity now{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  // Device, inode, size and modification time must all match, so a rewrite of the same length that
  // moved the time is refused too.
  if (now != tail.was || tail.from > st.st_size)
    return tail.path + " changed since it was read: its unread rest cannot be kept";
  open.from = tail.from;
  return std::string();
}

// copy_file_range lets the file system share or copy the blocks itself;
// where it cannot between these two files, a small buffer carries them.
bool CopyTail(const OpenTail& tail, int to) {
  off_t in = tail.from;
  for (;;) {
    // The kernel advances in by what it copied, and the null offset makes it write at the position
    // of to and move it. The buffer loop below can therefore go on where this one stopped.
    ssize_t n = copy_file_range(tail.fd.get(), &in, to, nullptr, size_t{1} << 30, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    break;
  }
  char buf[1 << 16];
  for (;;) {
    ssize_t n = pread(tail.fd.get(), buf, sizeof buf, in);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, std::string_view(buf, static_cast<size_t>(n)))) return false;
    in += n;
  }
}

}  // namespace plat
