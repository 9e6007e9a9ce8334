// What a scene's file says of the passes its render goes through, for the
// progress row: Debian's povray counts a radiosity pretrace as rendered
// pixels without naming it, so the row knows it from the scene.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace panel {

// The scene language's keyword "radiosity" stands in the text, outside
// comments and strings.
bool AsksForRadiosity(std::string_view sceneText);

// Whether the scene povray will read (the name itself, else in the first of
// the library directories that holds it) asks for radiosity, and the
// command's quality (its last +q, 9 without one) computes it: povray 3.7
// leaves radiosity out below quality 9.
bool RendersRadiosity(const std::string& scene, const std::string& options,
                      const std::vector<std::string>& libraryDirs);

}  // namespace panel
