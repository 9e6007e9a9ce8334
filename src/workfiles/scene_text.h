// A scene file's bytes as the editor loads them: whole lines, each followed
// by CR LF, as many as fit in the editor's load limit.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace workfiles {

constexpr size_t kLoadLimit = 31998;

struct LoadedText {
  std::string text;
  enum class Cut { None, SizeLimit, CtrlZ } cut = Cut::None;  // why part of the file is missing
};

LoadedText LoadSceneText(std::string_view bytes);

}  // namespace workfiles
