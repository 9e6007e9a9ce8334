#include "libpaths/povray_def.h"

#include "platform/files.h"
#include "platform/text.h"

namespace libpaths {

namespace {
std::string DirectoryOf(const std::vector<std::string>& lines, size_t index) {
  if (index >= lines.size()) return std::string();
  std::string line = plat::Trim(lines[index]);
  return line.size() < 2 ? std::string() : line.substr(2);
}
}  // namespace

std::optional<LibraryPaths> ReadPovrayDef() {
  if (!plat::FileExists(kPovrayDef)) return std::nullopt;
  plat::ReadResult read = plat::ReadWhole(kPovrayDef);
  std::vector<std::string> lines = plat::SplitLines(read.bytes.value_or(std::string()));
  return LibraryPaths{DirectoryOf(lines, 0), DirectoryOf(lines, 1)};
}

std::string PovrayDefBytes(const LibraryPaths& paths) {
  return plat::TextLine("+l" + plat::TrimLeft(paths.include) + " ") +
         plat::TextLine("+l" + plat::TrimLeft(paths.image) + " ");
}

}  // namespace libpaths
