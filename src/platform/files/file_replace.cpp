// The one writer: ReplaceFile and ReplaceFileMade of files.h.
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/files/file_attributes.h"
#include "platform/files/file_tail.h"
#include "platform/files/files.h"
#include "platform/files/unique_fd.h"

namespace plat {

namespace {

// As many links as the system itself follows in one name.
constexpr int kMaxLinks = 40;

std::string Reason(int err) { return std::strerror(err); }

// Where a write lands: the directory that holds the file at the end of the
// links, and the file's name in it. From the directory on, every name used
// (the file's, the temporary file's) is a short one.
struct Place {
  UniqueFd dir;
  bool dirFlushable = false;  // opened for reading, as fsync needs
  std::string name;
  std::string shown;  // the path as text, for reasons
  int links = 0;      // symbolic links followed to get here
  bool exists = false;
  struct stat st {};
};

void Split(const std::string& path, std::string& dir, std::string& name) {
  size_t slash = path.rfind('/');
  dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) name = ".";
}

// What a relative link's target starts from, as the reasons show it: the
// directory that holds the link, shown as `shown`.
std::string LinkBase(const std::string& shown, const std::string& target) {
  return target[0] == '/' ? "" : shown.substr(0, shown.rfind('/') + 1);
}

// The kernel's rule for links (fs.protected_symlinks), kept whatever the
// system sets: in a sticky directory that everyone may write, a link is
// followed only by its owner or where the directory's owner made it. The
// writer follows every link of a path itself, where the kernel's rule would
// not apply to the last one and may be switched off for the others. Reads
// the link `name` in `dir`, made by `owner`, into `target`, or says why it
// is not followed.
std::string FollowLink(int dir, const std::string& name, uid_t owner, const std::string& shown, int& links,
                       std::string& target) {
  if (++links > kMaxLinks) return Reason(ELOOP);
  char buf[PATH_MAX];
  ssize_t n = readlinkat(dir, name.c_str(), buf, sizeof buf);
  if (n < 0) return Reason(errno);
  if (n == 0 || static_cast<size_t>(n) == sizeof buf) return Reason(ENAMETOOLONG);
  target.assign(buf, static_cast<size_t>(n));
  struct stat held;
  if (fstatat(dir, "", &held, AT_EMPTY_PATH) != 0) return Reason(errno);
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((held.st_mode & kShared) != kShared || owner == geteuid() || owner == held.st_uid) return "";
  return shown + " is a link to " + LinkBase(shown, target) + target +
         " made by another user in a shared directory: it is not followed";
}

// Opens the directory `dir` names from `at` into `out`, one name at a time,
// each link on the way followed by FollowLink. `shownBefore` is what the
// reasons put before `dir`. The reason it fails, with its errno in `err`.
std::string WalkDirectory(int at, const std::string& dir, const std::string& shownBefore, int& links, UniqueFd& out,
                          int& err) {
  err = 0;
  UniqueFd here;
  if (dir[0] == '/' && !(here = UniqueFd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)))) return Reason(err = errno);
  auto from = [&] { return here ? here.get() : at; };
  for (size_t start = 0; start < dir.size();) {
    size_t end = std::min(dir.find('/', start), dir.size());
    std::string name = dir.substr(start, end - start);
    std::string shown = shownBefore + dir.substr(0, end);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    struct stat st;
    UniqueFd next;
    if (fstatat(from(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      std::string target;
      if (std::string why = FollowLink(from(), name, st.st_uid, shown, links, target); !why.empty()) return why;
      std::string why = WalkDirectory(from(), target + "/", LinkBase(shown, target), links, next, err);
      if (!why.empty()) return why;
    } else {
      next = UniqueFd(openat(from(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!next) return Reason(err = errno);
    }
    here = std::move(next);
  }
  if (!here) here = UniqueFd(openat(from(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!here) return Reason(err = errno);
  out = std::move(here);
  return "";
}

// A directory that may only be searched can still take the file, though it
// cannot be flushed.
std::string OpenDirectory(int at, const std::string& dir, const std::string& shownBefore, Place& p, int& err) {
  UniqueFd walked;
  if (std::string why = WalkDirectory(at, dir, shownBefore, p.links, walked, err); !why.empty()) return why;
  UniqueFd readable(openat(walked.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  p.dirFlushable = static_cast<bool>(readable);
  p.dir = p.dirFlushable ? std::move(readable) : std::move(walked);
  return "";
}

std::string Dangling(const Place& p) {
  return "A link to the missing " + p.shown + ": a write would create it";
}

// Follows path's symbolic links to their end, from the directory `at`; a
// reason when that fails or is refused.
std::string Resolve(int at, const std::string& path, Place& p) {
  std::string dir, name;
  Split(path, dir, name);
  p.shown = path;
  int err = 0;
  if (std::string why = OpenDirectory(at, dir, "", p, err); !why.empty()) return why;
  for (;;) {
    if (fstatat(p.dir.get(), name.c_str(), &p.st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return Reason(errno);
      if (p.links > 0) return Dangling(p);
      p.name = name;
      return std::string();
    }
    if (!S_ISLNK(p.st.st_mode)) {
      p.name = name;
      p.exists = true;
      return std::string();
    }
    std::string target;
    if (std::string why = FollowLink(p.dir.get(), name, p.st.st_uid, p.shown, p.links, target); !why.empty())
      return why;
    std::string before = LinkBase(p.shown, target);
    p.shown = before + target;
    Split(target, dir, name);
    if (std::string why = OpenDirectory(p.dir.get(), dir, before, p, err); !why.empty())
      return err == ENOENT ? Dangling(p) : why;
  }
}

std::string NotRegular(const Place& p) {
  std::string reason = NotRegularReason(p.st.st_mode);
  return p.links ? reason + " (the link leads to " + p.shown + ")" : reason;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Short and of one length, so any name the directory takes leaves room for it.
UniqueFd CreateTemporary(const Place& p, std::string& name) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return UniqueFd();
    name = ".orvalent-";
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    UniqueFd fd(openat(p.dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return UniqueFd();
}

// What the file's extents say about an overwrite in place.
enum class Extents { Own, Shared, Unknown };

// FIEMAP_FLAG_SYNC writes the file out first, so that data not yet on the
// disk is mapped where it lands. An extent kept inline lives in the file
// system's metadata and is never reported shared (btrfs keeps a snapshot's
// copy in the same leaf); an encoded one is rewritten whole; one whose place
// is still unknown cannot be told apart from a shared one. A shared extent
// anywhere in the file outweighs the rest.
Extents ExtentsOf(int fd) {
  constexpr unsigned kBatch = 32;
  constexpr __u32 kNotInPlace = FIEMAP_EXTENT_DATA_INLINE | FIEMAP_EXTENT_ENCODED | FIEMAP_EXTENT_UNKNOWN;
  alignas(struct fiemap) char buf[sizeof(struct fiemap) + kBatch * sizeof(struct fiemap_extent)];
  auto* map = reinterpret_cast<struct fiemap*>(buf);
  Extents said = Extents::Own;
  for (__u64 start = 0;;) {
    std::memset(buf, 0, sizeof buf);
    map->fm_start = start;
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_flags = FIEMAP_FLAG_SYNC;
    map->fm_extent_count = kBatch;
    if (ioctl(fd, FS_IOC_FIEMAP, map) != 0) return Extents::Unknown;
    if (map->fm_mapped_extents == 0) return said;
    for (unsigned k = 0; k < map->fm_mapped_extents; ++k) {
      const struct fiemap_extent& e = map->fm_extents[k];
      if (e.fe_flags & FIEMAP_EXTENT_SHARED) return Extents::Shared;
      if (e.fe_flags & kNotInPlace) said = Extents::Unknown;
      if (e.fe_flags & FIEMAP_EXTENT_LAST) return said;
      start = e.fe_logical + e.fe_length;
    }
  }
}

// Where the file system copies on write, or the file shares blocks with
// another (a snapshot, a reflinked copy), overwriting it takes new space
// that fallocate does not reserve: a full disk would stop the write halfway
// through the old bytes. Only a file btrfs keeps in place (chattr +C) whose
// extents are plainly its own is written there; elsewhere, a file system
// that cannot map its files shares nothing.
bool OverwriteTakesSpace(int fd) {
  constexpr long kZfsMagic = 0x2fc12fc1, kBcachefsMagic = 0xca451a4e;
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return true;
  long type = static_cast<long>(fs.f_type);
  if (type == kZfsMagic || type == kBcachefsMagic) return true;
  if (type == static_cast<long>(BTRFS_SUPER_MAGIC)) {
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & FS_NOCOW_FL)) return true;
    return ExtentsOf(fd) != Extents::Own;
  }
  return ExtentsOf(fd) == Extents::Shared;
}

// Why a file is written in place rather than replaced by a new one.
struct Detour {
  std::string why;           // "it has other hard links, which only a write in place keeps"
  bool anotherName = false;  // a new file of another name beside it would be written
  int error = 0;             // the system's own reason (no space, a quota): the true one
};

// What just failed, with errno, as the reason to write in place.
Detour Because(const std::string& what, bool anotherName) {
  if (errno == ENOSPC || errno == EDQUOT) return {std::string(), false, errno};
  return {what + " (" + Reason(errno) + ")", anotherName, 0};
}

// A refusal of the in-place road: why it is no risk worth taking, or the
// reason it failed.
struct InPlace {
  std::string reason, notRisked;
};

// The system takes set-id bits away at a write unless the writer may keep
// them (root); the owner may put them back.
constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;
bool WriteDropsSetId(const struct stat& st) {
  return (st.st_mode & S_ISUID) || ((st.st_mode & S_ISGID) && (st.st_mode & S_IXGRP));
}

// The file's space is made sure before its first byte changes, so a full
// disk leaves it as it was; then it is overwritten from its start and cut
// to the new length. What a write takes from a file (set-id bits, file
// capabilities) is put back, or the file is not risked.
InPlace WriteInPlace(const Place& p, std::string_view bytes, const FileAttributes& attrs) {
  UniqueFd fd(openat(p.dir.get(), p.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat now;
  if (!fd || fstat(fd.get(), &now) != 0) return {Reason(errno), ""};
  if (!S_ISREG(now.st_mode)) return {NotRegularReason(now.st_mode), ""};
  if (now.st_dev != p.st.st_dev || now.st_ino != p.st.st_ino)
    return {"It was replaced by another file while it was written", ""};
  if (OverwriteTakesSpace(fd.get()))
    return {"", "on its file system an overwrite in place takes space that cannot be reserved"};
  bool root = geteuid() == 0;
  if (attrs.HasCapabilities() && !root) return {"", "a write in place takes away its file capabilities"};
  if (WriteDropsSetId(now) && !root && geteuid() != now.st_uid)
    return {"", "a write in place takes away its set-id bits"};
  off_t size = static_cast<off_t>(bytes.size());
  // Mode 0 also fills the holes of a sparse file; posix_fallocate would
  // write bytes where the file system cannot reserve.
  if (size > 0 && fallocate(fd.get(), 0, 0, size) != 0) {
    int err = errno;
    struct stat after;
    if (fstat(fd.get(), &after) == 0 && after.st_size != now.st_size) {
      if (ftruncate(fd.get(), now.st_size) != 0) return {Reason(errno), ""};
    }
    if (err == EOPNOTSUPP || err == ENOSYS)
      return {"", "its file system cannot reserve the space of an overwrite in place (" + Reason(err) + ")"};
    return {Reason(err), ""};
  }
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = pwrite(fd.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      if (size > now.st_size && ftruncate(fd.get(), now.st_size) != 0) return {Reason(errno), ""};
      return {Reason(err), ""};
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd.get()) != 0 || ftruncate(fd.get(), size) != 0) return {Reason(errno), ""};
  const std::string written = "Its new text is in place, but ";
  struct stat after;
  if (fstat(fd.get(), &after) == 0 && (after.st_mode & kSetIdBits) != (now.st_mode & kSetIdBits) &&
      fchmod(fd.get(), now.st_mode & 07777) != 0)
    return {written + "its set-id bits were taken away (" + Reason(errno) + ")", ""};
  if (attrs.HasCapabilities()) {
    std::string lost = GiveExtendedAttributes(fd.get(), attrs);
    if (!lost.empty()) return {written + lost, ""};
  }
  if (fsync(fd.get()) != 0) return {Reason(errno), ""};
  return {};
}

enum class Road { Done, InPlace, Failed };
struct Outcome {
  Road road;
  std::string reason;  // where it failed
  Detour detour;       // where it goes in place
};

// A temporary file beside the target with all that the target is, renamed
// over it. Where that cannot be done, an existing file is written in place
// instead.
Outcome ReplaceByRename(const Place& p, const MakeBytes& make, const FileAttributes& attrs,
                        const OpenTail* tail) {
  Road fallback = p.exists ? Road::InPlace : Road::Failed;
  std::string temp;
  UniqueFd fd = CreateTemporary(p, temp);
  if (!fd) return {fallback, Reason(errno), Because("its directory takes no new file", false)};
  auto discard = [&](Road road, Detour detour = {}) {
    Outcome o{road, Reason(errno), std::move(detour)};
    unlinkat(p.dir.get(), temp.c_str(), 0);
    return o;
  };
  auto inPlace = [&](const std::string& why) { return discard(Road::InPlace, {why, true, 0}); };
  if (p.exists) {
    std::string refused = GiveFlags(fd.get(), attrs);
    if (!refused.empty()) return inPlace(refused);
  }
  int writeError = 0;
  std::string unmade = make([&](std::string_view piece) {
    if (writeError == 0 && !WriteAll(fd.get(), piece)) writeError = errno;
    return writeError == 0;
  });
  if (writeError == 0 && unmade.empty() && tail && !CopyTail(*tail, fd.get())) writeError = errno;
  if (writeError != 0) {
    errno = writeError;
    if (errno == ENOSPC || errno == EDQUOT) return discard(fallback, Because("", false));
    return discard(Road::Failed);
  }
  if (!unmade.empty()) {
    Outcome o = discard(Road::Failed);
    o.reason = unmade;
    return o;
  }
  if (p.exists) {
    struct stat made;
    if (fstat(fd.get(), &made) != 0) return discard(Road::Failed);
    // Another user's file stays theirs; who may not give it away writes in place.
    if ((made.st_uid != p.st.st_uid || made.st_gid != p.st.st_gid) &&
        fchown(fd.get(), p.st.st_uid, p.st.st_gid) != 0)
      return discard(Road::InPlace, Because("a new file cannot be given its owner", true));
    // After the bytes and the owner, which both take some away.
    std::string refused = GiveExtendedAttributes(fd.get(), attrs);
    if (!refused.empty()) return inPlace(refused);
  }
  // After fchown, which clears the set-id bits, and after the ACL, which
  // the permission bits show.
  mode_t mode = p.exists ? p.st.st_mode & 07777 : NewFileMode();
  struct stat made;
  if (fchmod(fd.get(), mode) != 0 || fstat(fd.get(), &made) != 0) return discard(Road::Failed);
  if ((made.st_mode & 07777) != mode) return inPlace("a new file cannot be given its permission bits");
  if (fsync(fd.get()) != 0)
    return discard(errno == ENOSPC || errno == EDQUOT ? fallback : Road::Failed, Because("", false));
  if (renameat(p.dir.get(), temp.c_str(), p.dir.get(), p.name.c_str()) != 0)
    return discard(fallback, Because("a new file cannot take its place", false));
  if (p.dirFlushable && fsync(p.dir.get()) != 0)
    return {Road::Failed,
            "Its new text is in place, but the system did not confirm it is on the disk (" + Reason(errno) + ")",
            {}};
  return {Road::Done, std::string(), {}};
}

// The file opened to read what it is: for reading, or, where it may only
// be written, for writing.
UniqueFd OpenToLookAt(const Place& p) {
  UniqueFd fd(openat(p.dir.get(), p.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd && errno == EACCES)
    fd = UniqueFd(openat(p.dir.get(), p.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  return fd;
}

MakeBytes WholeBytes(std::string_view bytes) {
  return [bytes](const PutBytes& put) {
    put(bytes);
    return std::string();
  };
}

// Both writers: `whole` holds the bytes where they are held whole, which
// only then may be written in place; `tail`, the rest of a file read in
// part, follows them.
std::string Replace(const std::string& path, const MakeBytes& make, const std::string_view* whole,
                    const std::string& elsewhere, int at, const OpenTail* tail) {
  Place p;
  std::string refused = Resolve(at, path, p);
  if (!refused.empty()) return refused;
  FileAttributes attrs;
  Detour detour;
  if (p.exists) {
    if (!S_ISREG(p.st.st_mode)) return NotRegular(p);
    UniqueFd fd = OpenToLookAt(p);
    struct stat opened;
    if (!fd || fstat(fd.get(), &opened) != 0) return Reason(errno);
    if (opened.st_dev != p.st.st_dev || opened.st_ino != p.st.st_ino)
      return "It was replaced by another file while it was written";
    // What cannot be read cannot be given to a new file: only a write in place keeps it.
    detour.why = ReadAttributes(fd.get(), attrs);
    detour.anotherName = !detour.why.empty();
    if (attrs.Immutable()) return "It is immutable (chattr +i): nothing may change it";
    if (attrs.AppendOnly()) return "It is append-only (chattr +a): it may only grow";
    // A file the user may not write stays as it is, though its directory
    // would let a new file be renamed over it.
    if (faccessat(p.dir.get(), p.name.c_str(), W_OK, 0) != 0) return Reason(errno);
    // Every name of the file sees the new text.
    if (p.st.st_nlink > 1 && detour.why.empty())
      detour = {"it has other hard links, which only a write in place keeps", true, 0};
  }
  if (detour.why.empty()) {
    Outcome o = ReplaceByRename(p, make, attrs, tail);
    if (o.road != Road::InPlace) return o.reason;
    detour = o.detour;
  }
  // The tail may be the file's own bytes, which a write in place would
  // overwrite on the way.
  InPlace r = tail    ? InPlace{"", "the rest that is kept is copied only into a new file"}
              : whole ? WriteInPlace(p, *whole, attrs)
                      : InPlace{"", "its bytes are made as they are written"};
  if (r.notRisked.empty()) return r.reason;
  // A full disk or a quota sent the write here: that is the reason.
  if (detour.error) return Reason(detour.error);
  std::string text = "Not risked: " + detour.why + ", and " + r.notRisked;
  if (detour.anotherName && !elsewhere.empty()) text += "\r\n" + elsewhere;
  return text;
}

}  // namespace

WriteTarget WhereAWriteLands(const std::string& path) {
  Place p;
  WriteTarget t;
  t.refused = Resolve(AT_FDCWD, path, p);
  t.file = p.shown;
  t.throughLinks = p.links > 0;
  return t;
}

std::string ReplaceFile(const std::string& path, std::string_view bytes, const std::string& elsewhere, int at) {
  return Replace(path, WholeBytes(bytes), &bytes, elsewhere, at, nullptr);
}

std::string ReplaceFileMade(const std::string& path, const MakeBytes& make) {
  return Replace(path, make, nullptr, "", AT_FDCWD, nullptr);
}

std::string ReplaceFile(const std::string& path, std::string_view bytes, const std::string& elsewhere,
                        const KeptTail& tail) {
  OpenTail open;
  std::string refused = OpenKeptTail(tail, open);
  return refused.empty() ? Replace(path, WholeBytes(bytes), &bytes, elsewhere, AT_FDCWD, &open) : refused;
}

}  // namespace plat
