// A scene file's bytes as the editor loads them: whole lines, each followed
// by CR LF, as many as fit in the editor's load limit; and the bytes that
// SAVE FILE writes for the editor's text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace workfiles {

constexpr size_t kLoadLimit = 31998;

struct LoadedText {
  std::string text;
  size_t lines = 0;  // how many of the file's lines the text holds
  enum class Cut { None, SizeLimit, CtrlZ } cut = Cut::None;  // why part of the file is missing
};

// The text for a file's first bytes; whole is false when more bytes follow
// them in the file. A line feed that ends the file's last line stays its
// line end, with no CR LF after it.
LoadedText LoadSceneText(std::string_view bytes, bool whole = true);

// The file's bytes for the text: a text that ends in a line end (LF or CR)
// is written as it stands, any other gets CR LF after it.
std::string SceneFileBytes(std::string_view text);

// Where line number `line` (1 for the first) starts in a text: a number past
// the last line gives the last line's start, one below 1 the first's.
size_t LineStartOffset(std::string_view text, long line);

}  // namespace workfiles
