#include "trace/scene_passes.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/files/files.h"
#include "platform/scene/scene_lexer.h"

namespace panel {

namespace {

// As much of a scene as the editor loads; radiosity is asked for in its
// global settings, which stand near its start.
constexpr size_t kMostRead = 64u << 20;
constexpr std::string_view kRadiosity = "radiosity";
// povray's quality without +q, and the least that computes radiosity.
constexpr int kPovrayQuality = 9, kRadiosityQuality = 9;

}  // namespace

bool AsksForRadiosity(std::string_view text) {
  plat::SceneState state;
  std::vector<plat::SceneKind> kinds;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    state = plat::ScanSceneLine(line, state, kinds);
    for (size_t at = line.find(kRadiosity); at != std::string_view::npos; at = line.find(kRadiosity, at + 1)) {
      const size_t after = at + kRadiosity.size();
      const bool whole = (at == 0 || kinds[at - 1] != plat::SceneKind::Keyword) &&
                         (after == line.size() || kinds[after] != plat::SceneKind::Keyword);
      if (whole && kinds[at] == plat::SceneKind::Keyword) return true;
    }
    start = end + 1;
  }
  return false;
}

bool RendersRadiosity(const std::string& scene, const std::string& options,
                      const std::vector<std::string>& libraryDirs) {
  // The options' words by hand: the C++ streams would bring their locale
  // machinery into the panel's binary, which is kept without them.
  int quality = kPovrayQuality;
  for (size_t at = options.find_first_not_of(' '); at != std::string::npos;
       at = options.find_first_not_of(' ', at)) {
    std::string word = options.substr(at, options.find(' ', at) - at);
    at += word.size();
    if (word.size() > 2 && (word[0] == '+' || word[0] == '-') && (word[1] == 'q' || word[1] == 'Q') &&
        std::isdigit(static_cast<unsigned char>(word[2])))
      quality = std::atoi(word.c_str() + 2);
  }
  if (quality < kRadiosityQuality) return false;
  plat::ReadResult read = plat::ReadFile(scene, kMostRead);
  for (size_t k = 0; !read.bytes && k < libraryDirs.size() && scene.find('/') != 0; ++k)
    if (!libraryDirs[k].empty()) read = plat::ReadFile(libraryDirs[k] + "/" + scene, kMostRead);
  return read.bytes && AsksForRadiosity(*read.bytes);
}

}  // namespace panel
