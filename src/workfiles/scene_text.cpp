#include "workfiles/scene_text.h"

#include <algorithm>

namespace workfiles {

namespace {

bool LineEndByte(char c) { return c == '\n' || c == '\r'; }
bool EndsInLineEnd(std::string_view s) { return !s.empty() && LineEndByte(s.back()); }

// The line ends in bytes, a CR LF counted once.
size_t LineEnds(std::string_view bytes) {
  size_t n = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  for (size_t i = bytes.find('\r'); i != std::string_view::npos; i = bytes.find('\r', i + 1))
    if (i + 1 == bytes.size() || bytes[i + 1] != '\n') ++n;
  return n;
}

// The first bytes up to the end of the last whole line. A CR at the very end
// may be the first half of a CR LF whose LF was not read: it ends no line.
std::string_view WholeLines(std::string_view bytes) {
  size_t end = bytes.find_last_of("\r\n");
  if (end != std::string_view::npos && end + 1 == bytes.size() && bytes[end] == '\r')
    end = end == 0 ? std::string_view::npos : bytes.find_last_of("\r\n", end - 1);
  return end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
}

}  // namespace

// The bytes are copied once, as they are: any line end shows and saves as
// it came.
LoadedText LoadSceneText(std::string_view bytes, bool whole) {
  LoadedText loaded;
  size_t ctrlZ = bytes.find('\x1a');
  std::string_view content = bytes.substr(0, ctrlZ);
  if (!whole && ctrlZ == std::string_view::npos) {
    content = WholeLines(content);
    loaded.cut = LoadedText::Cut::SizeLimit;
  } else if (ctrlZ != std::string_view::npos && (ctrlZ + 1 < bytes.size() || !whole)) {
    loaded.cut = LoadedText::Cut::CtrlZ;
  }
  loaded.fileBytes = content.size();
  loaded.text.reserve(content.size() + 2);
  loaded.text.assign(content);
  loaded.lines = LineEnds(content);
  if (!content.empty() && !EndsInLineEnd(content)) {
    loaded.text += plat::OwnLineEnd(content);
    ++loaded.lines;
  }
  return loaded;
}

std::string SceneFileBytes(const plat::MultiLineText& text) {
  const std::string& bytes = text.Text();
  if (EndsInLineEnd(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() + 2);
  out.append(bytes).append(text.LineBreak());
  return out;
}

size_t LineStartOffset(const plat::MultiLineText& text, long line) {
  int last = text.LineCount() - 1;
  if (last > 0 && text.LineStart(last) == text.Size()) --last;
  long index = std::clamp(line - 1, 0L, static_cast<long>(last));
  return text.LineStart(static_cast<int>(index));
}

}  // namespace workfiles
