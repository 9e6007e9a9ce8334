// File services: the exists test, whole-file reads and atomic replacement.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A regular file (after links) of that name exists.
bool FileExists(const std::string& path);

struct ReadResult {
  std::optional<std::string> bytes;  // empty when the file could not be read
  int error = 0;                     // errno of the failure
};
ReadResult ReadWhole(const std::string& path);

// Writes every byte, going on after interruptions; false on a failure.
bool WriteAll(int fd, std::string_view bytes);

// Replaces the file's contents as one step: a temporary file beside it,
// flushed, then renamed over it with the old permission bits. Returns the
// system's reason on failure, empty on success; on failure the old file is
// untouched, and a file that its user may not write is not replaced.
std::string ReplaceFile(const std::string& path, const std::string& bytes);

// The names of the regular files (after links) in dir that do not begin with
// ".", in byte order. On failure none, and error holds the errno.
std::vector<std::string> RegularFiles(const std::string& dir, int& error);

}  // namespace plat
