#include "workfiles/scene_text.h"

#include <vector>

#include "platform/files/text.h"

namespace workfiles {

namespace {
constexpr size_t kBufferSize = 32000;

bool EndsInLineEnd(std::string_view s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }
}  // namespace

// One buffer of blanks made once, every line copied into it in place; the
// blanks that no line overwrote are cut off at the end.
LoadedText LoadSceneText(std::string_view bytes, bool whole) {
  LoadedText loaded;
  size_t ctrlZ = bytes.find('\x1a');
  std::string_view content = bytes.substr(0, ctrlZ);
  // Whether the last line ends at a CR (an LF after it belongs to it).
  bool lastEnded = !content.empty() && (content.back() == '\r' ||
                                        (content.size() > 1 && content.substr(content.size() - 2) == "\r\n"));
  // Bytes cut short end inside a line, unless a Ctrl-Z ended the text first:
  // that line is the file's last line no more than it is whole.
  bool cutInside = !whole && ctrlZ == std::string_view::npos;
  std::vector<std::string_view> lines = plat::CrLines(content);
  if (cutInside && !lastEnded && !lines.empty()) lines.pop_back();
  std::string buffer(kBufferSize, ' ');
  size_t p = 1;  // counted from 1
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    bool keepsItsEnd = !cutInside && !lastEnded && i + 1 == lines.size() &&
                       !line.empty() && line.back() == '\n';
    size_t length = line.size() + (keepsItsEnd ? 0 : 2);
    if (p + length >= kBufferSize) {
      loaded.cut = LoadedText::Cut::SizeLimit;
      break;
    }
    buffer.replace(p - 1, line.size(), line);
    if (!keepsItsEnd) buffer.replace(p - 1 + line.size(), 2, "\r\n");
    p += length;
    ++loaded.lines;
  }
  if (loaded.cut == LoadedText::Cut::None && cutInside) loaded.cut = LoadedText::Cut::SizeLimit;
  if (loaded.cut == LoadedText::Cut::None && ctrlZ != std::string_view::npos &&
      (ctrlZ + 1 < bytes.size() || !whole))
    loaded.cut = LoadedText::Cut::CtrlZ;
  buffer.resize(p - 1);
  loaded.text = std::move(buffer);
  return loaded;
}

std::string SceneFileBytes(std::string_view text) {
  return EndsInLineEnd(text) ? std::string(text) : plat::TextLine(text);
}

size_t LineStartOffset(std::string_view text, long line) {
  size_t start = 0;
  for (long n = 1; n < line; ++n) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos || end + 1 == text.size()) break;
    start = end + 1;
  }
  return start;
}

}  // namespace workfiles
