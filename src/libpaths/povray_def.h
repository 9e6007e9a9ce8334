// POVRAY.DEF, the ray tracer's defaults file in the current directory: two
// lines, "+l", a directory and a blank, each ended by CR LF.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace libpaths {

inline const char* const kPovrayDef = "POVRAY.DEF";

struct LibraryPaths {
  std::string include, image;
  bool operator==(const LibraryPaths& o) const { return include == o.include && image == o.image; }
};

// The two directories of the file's bytes. Each line is taken with its outer
// blanks removed and then its first two characters; a missing or shorter
// line gives an empty directory.
LibraryPaths ParsePovrayDef(std::string_view bytes);

struct PovrayDefRead {
  std::optional<LibraryPaths> paths;  // none when the file is missing or could not be used
  std::string fault;                  // why a file that is there could not be used, naming it
  bool present = false;               // a regular file of that name is there, usable or not
};
PovrayDefRead ReadPovrayDef();

// The file's bytes for the two directories as typed: leading blanks dropped,
// everything else as it stands.
std::string PovrayDefBytes(const LibraryPaths& paths);

// The directories Write .DEF writes: each box as typed, leading blanks
// dropped; a box left empty keeps the directory the file holds, so that
// choosing one directory never takes the other from povray.
LibraryPaths WrittenPaths(const LibraryPaths& typed, const std::optional<LibraryPaths>& held);

}  // namespace libpaths
