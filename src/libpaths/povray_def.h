// POVRAY.DEF, the ray tracer's defaults file in the current directory: two
// lines, "+l", a directory and a blank, each ended by CR LF.
#pragma once
#include <optional>
#include <string>

namespace libpaths {

inline const char* const kPovrayDef = "POVRAY.DEF";

struct LibraryPaths {
  std::string include, image;
};

// The two directories, or nothing when the file is not there. Each line is
// taken with its outer blanks removed and then its first two characters; a
// missing or shorter line gives an empty directory.
std::optional<LibraryPaths> ReadPovrayDef();

// The file's bytes for the two directories as typed: leading blanks dropped,
// everything else as it stands.
std::string PovrayDefBytes(const LibraryPaths& paths);

}  // namespace libpaths
