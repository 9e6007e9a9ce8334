// File services: the exists test, whole-file reads and atomic replacement.
#pragma once
#include <optional>
#include <string>

namespace plat {

// A regular file (after links) of that name exists.
bool FileExists(const std::string& path);

struct ReadResult {
  std::optional<std::string> bytes;  // empty when the file could not be read
  int error = 0;                     // errno of the failure
};
ReadResult ReadWhole(const std::string& path);

// Replaces the file's contents as one step: a temporary file beside it,
// flushed, then renamed over it with the old permission bits. Returns the
// system's reason on failure, empty on success; on failure the old file is
// untouched, and a file that its user may not write is not replaced.
std::string ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace plat
