// What a file is beyond its bytes, owner and mode: its file attributes (the
// flags chattr sets), its project and its extended attributes, ACLs among
// them. The writer reads them from the file it replaces and gives them to
// the new file, or does not replace the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct FileAttributes {
  // None where the file system keeps no such thing.
  std::optional<unsigned> flags;
  std::optional<uint32_t> project;
  std::vector<std::pair<std::string, std::string>> extended;  // name, value

  bool Immutable() const;
  bool AppendOnly() const;
  // security.capability, which the system drops from a file at any write.
  bool HasCapabilities() const;
};

// What the open file has. Empty on success, else why it cannot be read whole
// (an extended attribute this user may not read).
std::string ReadAttributes(int fd, FileAttributes& out);

// The flags and project of `from` given to an empty new file: before its
// first byte, since a file system takes some (no copy on write) only then.
// Empty on success, else what could not be given and why.
std::string GiveFlags(int fd, const FileAttributes& from);

// Exactly the extended attributes of `from`, those the new file got from its
// directory (a default ACL) removed: after its bytes and its owner, since a
// write and a change of owner drop some. Empty on success, else what could
// not be given and why.
std::string GiveExtendedAttributes(int fd, const FileAttributes& from);

}  // namespace plat
