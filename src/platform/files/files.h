// File services: the exists test, the one reader and the one writer that
// every file of the program goes through, and the directory listing.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/unique_fd.h"

namespace plat {

// A regular file (after links) of that name exists.
bool FileExists(const std::string& path);

// Which file a name reaches, and how it stood: a file that another program
// rewrote or replaced differs in one of these.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool SameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
  bool operator==(const FileIdentity& o) const {
    return SameFile(o) && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
  bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// What the name reaches now, links followed; none when nothing is there.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// "Not a regular file but a FIFO", and so on for each kind of file.
std::string NotRegularReason(mode_t mode);

struct ReadResult {
  std::optional<std::string> bytes;      // none when the file could not be read
  bool missing = false;                  // nothing of that name is there
  bool regular = false;                  // a regular file is there, read or not
  std::string reason;                    // why it could not be read
  bool whole = true;                     // false: more bytes follow those read
  std::optional<FileIdentity> identity;  // what the name reached, where it reached anything
};

// Reads at most `limit` bytes of a regular file (after links). What is not a
// regular file is refused before it is opened, so a FIFO or a device never
// blocks or floods the program, and a huge file costs no more than `limit`.
// Keep::Tail reads the last `limit` bytes instead of the first. A relative
// path starts from the directory `at` (a descriptor), the current one
// without.
enum class Keep { Head, Tail };
ReadResult ReadFile(const std::string& path, size_t limit, Keep keep = Keep::Head, int at = AT_FDCWD);

// The regular file (after links) opened for reading as ReadFile opens it,
// never blocking; where it cannot be, none, and `r` says why.
UniqueFd OpenRegularFile(const std::string& path, ReadResult& r, int at = AT_FDCWD);

// Writes every byte, going on after interruptions; false on a failure.
bool WriteAll(int fd, std::string_view bytes);

// Makes bytes the whole contents of the regular file that path reaches after
// its symbolic links, or a new file of that name; a relative path starts from
// the directory `at` (a descriptor), the current one without. A link that
// another user made in a sticky directory that everyone may write is not
// followed, as the kernel's fs.protected_symlinks has it. Returns the reason
// for a refusal or a failure, empty on success; then the old bytes are whole and
// nothing is left beside the file. What is not a regular file, a link to
// nothing, a file the user may not write and an immutable or append-only
// file are refused untouched.
//
// The file is replaced through a temporary file in its directory, given the
// old file's attributes (chattr), project, owner, group, extended
// attributes (ACLs among them) and permission bits, flushed and renamed
// over it, the directory flushed after. Where that would lose something or
// cannot be done (more hard links, any of these that a new file cannot be
// given, a directory that takes no new file, a rename that fails, no space
// for a copy), the file is written in place, which keeps them all, its
// space reserved before its first byte changes. Where that is not safe
// either, the file is not written, and the reason says why; the system's
// own reason where it has one (no space, a quota). `elsewhere`, what the
// user can do instead, follows the reason on a line of its own where a new
// file of another name would be written.
std::string ReplaceFile(const std::string& path, std::string_view bytes, const std::string& elsewhere = "",
                        int at = AT_FDCWD);

// Where ReplaceFile would write: the file at the end of path's links, or why
// it would refuse before it looks at that file. For a question that names
// what an overwrite changes.
struct WriteTarget {
  std::string refused;
  std::string file;           // path itself, or where its links lead
  bool throughLinks = false;
};
WriteTarget WhereAWriteLands(const std::string& path);

// Bytes made as they are written, never held whole: `make` hands each piece
// in order to `put`, which is false once a write failed, and returns why
// the bytes could not be made, empty when they all were. It throws nothing.
using PutBytes = std::function<bool(std::string_view piece)>;
using MakeBytes = std::function<std::string(const PutBytes& put)>;

// ReplaceFile for bytes that `make` gives: only through the temporary file
// renamed over the old one, since a write in place that the making stops
// halfway could not be undone. Where ReplaceFile would write in place, the
// write is refused and the reason says why; where the making fails, its
// reason is returned and the old file stays whole.
std::string ReplaceFileMade(const std::string& path, const MakeBytes& make);

// What follows the bytes in a replaced file: the rest of a file that was
// read only in part, from where the reading stopped to its end. It is
// copied from that file as it stands, never held in memory, and only while
// that file is as it was when it was read.
struct KeptTail {
  std::string path;
  off_t from = 0;
  FileIdentity was;
};
// ReplaceFile with the tail after the bytes. A file whose own rest is kept
// is written only through a new file beside it, never in place.
std::string ReplaceFile(const std::string& path, std::string_view bytes, const std::string& elsewhere,
                        const KeptTail& tail);

// The names of the regular files (after links) in dir that do not begin with
// ".", in byte order. On failure none, and error holds the errno.
std::vector<std::string> RegularFiles(const std::string& dir, int& error);

}  // namespace plat
