/*
 * Turns POVRAY.DEF's bytes into an include and an image directory and back: the panel's load only
 * reads them, while Write .DEF reads, fills empty boxes from what was held, then formats both
 * lines.
 */
#include "libpaths/povray_def.h"

#include <vector>

#include "platform/files/files.h"
#include "platform/files/text.h"
#include "ray/ray_module.h"

namespace libpaths {

namespace {
// "+lC:\INC " trims to "+lC:\INC" and gives "C:\INC"; a bare "+l" gives an empty directory.
std::string DirectoryOf(const std::vector<std::string>& lines, size_t index) {
  if (index >= lines.size()) return std::string();
  std::string line = plat::Trim(lines[index]);
  return line.size() < 2 ? std::string() : line.substr(2);
}
}  // namespace

LibraryPaths ParsePovrayDef(std::string_view bytes) {
  std::vector<std::string> lines = plat::SplitLines(bytes);
  return LibraryPaths{DirectoryOf(lines, 0), DirectoryOf(lines, 1)};
}

PovrayDefRead ReadPovrayDef() {
  plat::ReadResult read = plat::ReadFile(kPovrayDef, RAY::kSettingsFileLimit);
  if (read.missing) return {};
  const std::string name = kPovrayDef;
  if (!read.bytes) return {std::nullopt, name + " could not be read:\r\n" + read.reason, read.regular};
  // A cut file could end inside a directory name, so nothing of it is parsed, yet it still counts
  // as present.
  if (!read.whole)
    return {std::nullopt,
            name + " could not be read whole:\r\nIt is longer than " +
                std::to_string(RAY::kSettingsFileLimit) + " bytes",
            true};
  return {ParsePovrayDef(*read.bytes), std::string(), true};
}

LibraryPaths WrittenPaths(const LibraryPaths& typed, const std::optional<LibraryPaths>& held) {
  // `kept` is null when no paths were read; an empty box then stays empty.
  auto written = [](const std::string& box, const std::string* kept) {
    std::string path = plat::TrimLeft(box);
    return path.empty() && kept ? *kept : path;
  };
  return {written(typed.include, held ? &held->include : nullptr),
          written(typed.image, held ? &held->image : nullptr)};
}

// An empty directory still gets its line, since parsing tells include from image by position
// alone.
std::string PovrayDefBytes(const LibraryPaths& paths) {
  return plat::TextLine("+l" + plat::TrimLeft(paths.include) + " ") +
         plat::TextLine("+l" + plat::TrimLeft(paths.image) + " ");
}

}  // namespace libpaths
