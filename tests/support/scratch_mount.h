// Mounts a test makes as root to bring about faults: a small tmpfs to fill,
// a file bound over itself so that no rename can replace it, file systems
// of other kinds in image files. Each is
// unmounted when it goes out of scope; where the system refuses the mount,
// ok() is false and error() says why, for a GTEST_SKIP.
#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace testing_support {

class ScratchMount {
 public:
  // A tmpfs of `size` bytes (rounded up to pages) at dir, which must exist.
  static ScratchMount Tmpfs(const std::string& dir, size_t size) {
    return ScratchMount("tmpfs", dir, "tmpfs", 0, "size=" + std::to_string(size));
  }
  // The file bound over itself: it stays a mount point while the object lives.
  static ScratchMount BindOverItself(const std::string& file) {
    return ScratchMount(file, file, nullptr, MS_BIND, "");
  }
  // A file system made by mkfs in an image file of that size beside dir,
  // mounted at dir, which it makes, with the mount options given: ext2
  // cannot reserve a file's space ahead (its files have no extents); btrfs
  // copies on write. Where it cannot be made, error() says why in mkfs's or
  // mount's own words (a missing program, a kernel without that file system).
  static ScratchMount Image(const std::string& type, const std::string& dir, const std::string& size,
                            const std::string& options = "") {
    ScratchMount m;
    const std::string image = dir + ".img", said = dir + ".said";
    std::string make = "mkdir -p '" + dir + "' && truncate -s " + size + " '" + image + "' && mkfs." + type +
                       (type == "btrfs" ? " -q '" : " -q -F '") + image + "' >/dev/null 2>'" + said + "'";
    std::string mountIt = "mount -o loop" + (options.empty() ? "" : "," + options) + " '" + image + "' '" + dir +
                          "' >/dev/null 2>'" + said + "'";
    if (std::system(make.c_str()) != 0)
      m.error_ = "cannot make a " + type + " image with mkfs." + type + ": " + FirstLine(said);
    else if (std::system(mountIt.c_str()) != 0)
      m.error_ = "cannot mount a " + type + " loop device at " + dir + ": " + FirstLine(said);
    else
      m.target_ = dir;
    unlink(said.c_str());
    return m;
  }
  ScratchMount(ScratchMount&& o) noexcept : target_(std::move(o.target_)), error_(std::move(o.error_)) {
    o.target_.clear();
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  ~ScratchMount() {
    if (!target_.empty()) umount2(target_.c_str(), MNT_DETACH);
  }
  bool ok() const { return !target_.empty(); }
  const std::string& error() const { return error_; }

 private:
  ScratchMount() = default;
  static std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
  }
  ScratchMount(const std::string& source, const std::string& target, const char* type,
               unsigned long flags, const std::string& options) {
    if (mount(source.c_str(), target.c_str(), type, flags, options.empty() ? nullptr : options.c_str()) == 0)
      target_ = target;
    else
      error_ = "cannot mount " + target + ": " + std::strerror(errno);
  }
  std::string target_, error_;
};

// Writes a file in dir until its file system is full; returns the bytes written.
inline size_t FillFileSystem(const std::string& dir) {
  int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  std::string block(4096, 'f');
  size_t written = 0;
  for (;;) {
    ssize_t n = write(fd, block.data(), block.size());
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  return written;
}

}  // namespace testing_support
