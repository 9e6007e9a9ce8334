// The editor's loader on any bytes, whole and cut as the reader cuts a
// longer file: a cut file is never taken as loaded whole, its text ends at a
// line end and holds exactly the file's first bytes, and a file without a
// Ctrl-Z that ends in a line end saves to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workfiles/scene_text.h"

namespace {

void Check(std::string_view bytes, bool whole) {
  workfiles::LoadedText loaded = workfiles::LoadSceneText(bytes, whole);
  if (loaded.text.size() > plat::kMultiLineTextLimit) std::abort();
  if (!whole && loaded.cut == workfiles::LoadedText::Cut::None) std::abort();
  if (loaded.lines == 0 && !loaded.text.empty()) std::abort();
  if (loaded.fileBytes > bytes.size() || loaded.text.compare(0, loaded.fileBytes, bytes.substr(0, loaded.fileBytes)) != 0)
    std::abort();
  if (loaded.cut == workfiles::LoadedText::Cut::SizeLimit &&
      !loaded.text.empty() && loaded.text.back() != '\n' && loaded.text.back() != '\r')
    std::abort();
  bool ends = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
  if (whole && ends && bytes.find('\x1a') == std::string_view::npos) {
    plat::MultiLineText text;
    text.SetText(loaded.text);
    if (workfiles::SceneFileBytes(text) != bytes) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes, true);
  // The same bytes as the first part of a longer file.
  Check(bytes, false);
  return 0;
}
