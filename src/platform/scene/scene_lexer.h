// The scene language's scanner as the editor colours it: what kind of text
// each byte of a line is, from the state at the line's start. Pure, so that
// the state cache, the bracket matcher, tests and the fuzzer share it.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

enum class SceneKind : uint8_t { Text, Comment, String, Directive, Keyword, Number };

// What a line carries over to the next: povray nests block comments, so the
// depth, not a flag, and its strings go on over line ends. Line comments end
// with their line.
struct SceneState {
  int commentDepth = 0;
  bool inString = false;
  bool operator==(const SceneState& o) const { return commentDepth == o.commentDepth && inString == o.inString; }
  bool operator!=(const SceneState& o) const { return !(*this == o); }
};

// Sets kinds to one kind per byte of line (without its line end) and gives
// the state at its end.
SceneState ScanSceneLine(std::string_view line, SceneState start, std::vector<SceneKind>& kinds);
// The state at the line's end alone, as ScanSceneLine gives it but faster:
// what finding a far line's start costs.
SceneState SceneStateAfter(std::string_view line, SceneState start);

// Whether a file name ends in .pov, .inc, .ini or .mcr, in any case: the
// files that are scenes or parts of scenes.
bool IsSceneFileName(std::string_view name);

}  // namespace plat
