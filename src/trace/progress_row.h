// The line on the terminal's bottom row while a scene of the batch renders:
// "Scene 2 of 5: CHESS.POV  43%  0:12, about 0:16 left".
#pragma once
#include <optional>
#include <string>

namespace panel {

// scene counts from 1; percent is none before the tracer's first progress
// line; seconds since the scene's run started.
std::string ProgressRow(size_t scene, size_t scenes, const std::string& name, std::optional<int> percent,
                        double seconds);

}  // namespace panel
