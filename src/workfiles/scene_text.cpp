#include "workfiles/scene_text.h"

#include "platform/text.h"

namespace workfiles {

namespace {
constexpr size_t kBufferSize = 32000;
}

// One buffer of blanks made once, every line copied into it in place; the
// blanks that no line overwrote are cut off at the end.
LoadedText LoadSceneText(std::string_view bytes) {
  LoadedText loaded;
  std::string buffer(kBufferSize, ' ');
  size_t p = 1;  // counted from 1
  for (std::string_view line : plat::CrLines(bytes)) {
    size_t length = line.size() + 2;
    if (p + length >= kBufferSize) {
      loaded.cut = LoadedText::Cut::SizeLimit;
      break;
    }
    buffer.replace(p - 1, line.size(), line);
    buffer.replace(p - 1 + line.size(), 2, "\r\n");
    p += length;
  }
  size_t ctrlZ = bytes.find('\x1a');
  if (loaded.cut == LoadedText::Cut::None && ctrlZ != std::string_view::npos && ctrlZ + 1 < bytes.size())
    loaded.cut = LoadedText::Cut::CtrlZ;
  buffer.resize(p - 1);
  loaded.text = std::move(buffer);
  return loaded;
}

}  // namespace workfiles
