// A scene file's bytes as the editor loads them: the file's own bytes, as
// many whole lines as fit in the editor's load limit, whichever line end
// (LF, CR LF or CR) they use; and the bytes that SAVE FILE writes for the
// editor's text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/text.h"
#include "platform/forms/multiline_text.h"

namespace workfiles {

// What the editor reads of a file: its text may gain a line end after the
// last line, and still fits in the multi-line text.
constexpr size_t kLoadLimit = plat::kMultiLineTextLimit - 2;

struct LoadedText {
  std::string text;
  size_t lines = 0;      // how many of the file's lines the text holds
  size_t fileBytes = 0;  // how many of the file's first bytes it holds: the rest follows them at SAVE FILE
  enum class Cut { None, SizeLimit, CtrlZ } cut = Cut::None;  // why part of the file is missing
};

// The text for a file's first bytes; whole is false when more bytes follow
// them in the file. A last line without a line end gets the file's own, the
// one that ends its first line (CR LF where none does).
LoadedText LoadSceneText(std::string_view bytes, bool whole = true);

// The file's bytes for the text: a text that ends in a line end is written
// as it stands, any other gets its own line end after it.
std::string SceneFileBytes(const plat::MultiLineText& text);

// Where line number `line` (1 for the first) starts in a text: a number past
// the last line gives the last line's start, one below 1 the first's. The
// empty line after a last line end is no line of its own.
size_t LineStartOffset(const plat::MultiLineText& text, long line);

}  // namespace workfiles
