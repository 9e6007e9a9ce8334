// The editor's loader on any bytes, whole and cut at the load limit as the
// reader cuts a longer file: the text never passes the limit, a cut file is
// never taken as loaded whole, and a file of CR LF or LF lines that loads
// whole saves to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workfiles/scene_text.h"

namespace {

void Check(std::string_view bytes, bool whole) {
  workfiles::LoadedText loaded = workfiles::LoadSceneText(bytes, whole);
  if (loaded.text.size() > workfiles::kLoadLimit) std::abort();
  if (!whole && loaded.cut == workfiles::LoadedText::Cut::None) std::abort();
  if (loaded.lines == 0 && !loaded.text.empty()) std::abort();
  bool plainLines = bytes.find('\x1a') == std::string_view::npos && !bytes.empty() && bytes.back() == '\n';
  for (size_t i = bytes.find('\r'); plainLines && i != std::string_view::npos; i = bytes.find('\r', i + 1))
    plainLines = i + 1 < bytes.size() && bytes[i + 1] == '\n';
  if (whole && plainLines && loaded.cut == workfiles::LoadedText::Cut::None &&
      workfiles::SceneFileBytes(loaded.text) != bytes)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes, true);
  if (size == 0) return 0;
  // The same bytes over and over to past the limit, as the reader gives a
  // longer file: its first kLoadLimit bytes, not whole.
  std::string tiled;
  while (tiled.size() <= workfiles::kLoadLimit) tiled.append(bytes);
  Check(std::string_view(tiled).substr(0, workfiles::kLoadLimit), false);
  return 0;
}
