/*
 * Copies what a file has beyond bytes, owner and mode to a new file, in three steps on open
 * descriptors. ReadAttributes fills a FileAttributes from the old file; GiveFlags and
 * GiveExtendedAttributes then make the new one match, the first before any bytes are written and
 * the second after bytes and owner. Each returns an empty string or a phrase that the caller can
 * put into its own message. The helpers leave errno set on failure, and those phrases take their
 * reason from it.
 */
#include "platform/files/file_attributes.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat {

namespace {

// The flags a user sets with chattr on a file. Immutable and append-only
// files are never replaced; the rest (extents, inline data, encryption,
// verity) the file system keeps by itself.
constexpr unsigned kKeptFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                                FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL |
                                FS_NOCOW_FL | FS_DAX_FL | FS_PROJINHERIT_FL;

constexpr const char* kAcl = "system.posix_acl_access";
constexpr const char* kCapabilities = "security.capability";

std::string Reason(int err) { return std::strerror(err); }

// Worded to begin a reason, as in "its ACL cannot be read (Permission denied)".
std::string Named(const std::string& name) {
  if (name == kAcl) return "its ACL";
  if (name == kCapabilities) return "its file capabilities";
  return "its extended attribute " + name;
}

// The same attribute as a new file has it and the file does not.
std::string Other(const std::string& name) {
  if (name == kAcl) return "an ACL";
  if (name == kCapabilities) return "file capabilities";
  return "the extended attribute " + name;
}

// The names of the file's extended attributes; false with errno set.
bool ListNames(int fd, std::vector<std::string>& names) {
  std::string list;
  for (;;) {
    ssize_t size = flistxattr(fd, nullptr, 0);
    // A file system without extended attributes counts as a file that has none, not as a failure.
    if (size < 0) return errno == EOPNOTSUPP;
    list.resize(static_cast<size_t>(size));
    size = flistxattr(fd, list.data(), list.size());
    if (size < 0 && errno == ERANGE) continue;  // one was added meanwhile
    if (size < 0) return false;
    list.resize(static_cast<size_t>(size));
    break;
  }
  // The names come one after another, each ended by a zero byte: "user.a\0user.b\0" gives two.
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find('\0', at);
    if (end == std::string::npos) end = list.size();
    if (end > at) names.emplace_back(list, at, end - at);
    at = end + 1;
  }
  return true;
}

// The attribute's value; none with errno set.
std::optional<std::string> Value(int fd, const std::string& name) {
  for (;;) {
    ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<size_t>(size), '\0');
    size = fgetxattr(fd, name.c_str(), value.data(), value.size());
    // The value grew between the call for its size and the call for its bytes, so both are made
    // again.
    if (size < 0 && errno == ERANGE) continue;
    if (size < 0) return std::nullopt;
    // The value may have shrunk meanwhile. Its length comes from the call and not from a zero
    // byte, since values can be binary.
    value.resize(static_cast<size_t>(size));
    return value;
  }
}

std::optional<unsigned> Flags(int fd) {
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return std::nullopt;
  return static_cast<unsigned>(flags);
}

}  // namespace

// False as well where the flags could not be read, so a false answer does not prove that the flag
// is clear.
bool FileAttributes::Immutable() const { return flags && (*flags & FS_IMMUTABLE_FL); }
bool FileAttributes::AppendOnly() const { return flags && (*flags & FS_APPEND_FL); }
bool FileAttributes::HasCapabilities() const {
  return std::any_of(extended.begin(), extended.end(), [](const auto& a) { return a.first == kCapabilities; });
}

std::string ReadAttributes(int fd, FileAttributes& out) {
  out = FileAttributes();
  // Read before the extended attributes, so that flags and project are filled in even when one of
  // those cannot be read and a reason is returned.
  out.flags = Flags(fd);
  struct fsxattr fsx {};
  if (ioctl(fd, FS_IOC_FSGETXATTR, &fsx) == 0) out.project = fsx.fsx_projid;
  std::vector<std::string> names;
  if (!ListNames(fd, names)) return "its extended attributes cannot be read (" + Reason(errno) + ")";
  for (const std::string& name : names) {
    std::optional<std::string> value = Value(fd, name);
    if (value) out.extended.emplace_back(name, std::move(*value));
    else if (errno != ENODATA) return Named(name) + " cannot be read (" + Reason(errno) + ")";
  }
  return std::string();
}

std::string GiveFlags(int fd, const FileAttributes& from) {
  if (from.flags) {
    const std::string refused = "its file attributes (chattr) cannot be given to a new file";
    // Flags outside the mask are neither asked for nor compared, so a difference in extents, for
    // example, does not count as a refusal.
    unsigned want = *from.flags & kKeptFlags;
    std::optional<unsigned> has = Flags(fd);
    if (!has) return refused + " (" + Reason(errno) + ")";
    if ((*has & kKeptFlags) != want) {
      // The new file keeps its own other flags, and kept flags it took from its directory but the
      // old file lacks are cleared. With extents (0x80000) on the new file and no-dump (0x40)
      // wanted, 0x80040 is set.
      int flags = static_cast<int>((*has & ~kKeptFlags) | want);
      if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) return refused + " (" + Reason(errno) + ")";
      // Read again because a file system may accept the call and yet leave a flag out; that counts
      // as not supported.
      has = Flags(fd);
      if (!has || (*has & kKeptFlags) != want) return refused + " (" + Reason(EOPNOTSUPP) + ")";
    }
  }
  if (from.project) {
    struct fsxattr fsx {};
    // The structure is read first because setting it writes all its fields: only the project
    // changes, and the others go back as they were. An equal project needs no second call.
    if (ioctl(fd, FS_IOC_FSGETXATTR, &fsx) != 0 ||
        (fsx.fsx_projid != *from.project &&
         (fsx.fsx_projid = *from.project, ioctl(fd, FS_IOC_FSSETXATTR, &fsx) != 0)))
      return "its project (chattr -p) cannot be given to a new file (" + Reason(errno) + ")";
  }
  return std::string();
}

std::string GiveExtendedAttributes(int fd, const FileAttributes& from) {
  std::vector<std::string> names;
  if (!ListNames(fd, names)) return "a new file's extended attributes cannot be read (" + Reason(errno) + ")";
  for (const std::string& name : names) {
    bool wanted = std::any_of(from.extended.begin(), from.extended.end(),
                              [&](const auto& a) { return a.first == name; });
    // Runs before the old attributes are given, so that what the directory handed down is gone
    // first. ENODATA means that it has already disappeared.
    if (!wanted && fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
      return "a new file in its directory gets " + Other(name) + ", which it has not (" + Reason(errno) + ")";
  }
  for (const auto& [name, value] : from.extended) {
    std::optional<std::string> now = Value(fd, name);
    // An equal value is left alone, so an attribute that this user may not set is no failure when
    // the new file already has the same one. A missing value compares unequal and is set.
    if (now == value) continue;
    if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
      return Named(name) + " cannot be given to a new file (" + Reason(errno) + ")";
  }
  return std::string();
}

}  // namespace plat
