// The scene scanner and its line-start states under edits: the input is a
// text and then edits (a place, a length removed, bytes put in), cut at
// bytes 0xFF. After each edit the kinds of one line, found through the kept
// states, must be those of a scan from the text's start, and the bracket
// beside every caret position must be found without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text.h"
#include "platform/forms/multiline_text.h"
#include "platform/forms/text_brackets.h"
#include "platform/scene/scene_lexer.h"

namespace {

std::vector<plat::SceneKind> KindsFromTheStart(const plat::MultiLineText& t, int line) {
  std::vector<plat::SceneKind> kinds;
  plat::SceneState state;
  for (int k = 0; k <= line; ++k)
    state = plat::ScanSceneLine(std::string_view(t.Text()).substr(t.LineStart(k), t.LineEnd(k) - t.LineStart(k)),
                                state, kinds);
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (size_t from = 0, cut; from <= input.size(); from = cut + 1) {
    cut = std::min(input.find('\xff', from), input.size());
    parts.push_back(input.substr(from, cut - from));
  }
  plat::MultiLineText t;
  t.ColourAsScene(true);
  t.SetText(std::string(parts[0].substr(0, plat::kTextLimit)));
  std::vector<plat::SceneKind> kinds;
  for (size_t k = 1; k < parts.size(); ++k) {
    std::string_view edit = parts[k];
    if (edit.size() < 3) continue;
    size_t at = (static_cast<uint8_t>(edit[0]) * 256u + static_cast<uint8_t>(edit[1])) % (t.Text().size() + 1);
    t.SetSelStart(at);
    t.SetSelLength(std::min<size_t>(static_cast<uint8_t>(edit[2]) % 8, t.Text().size() - at));
    t.ReplaceSelection(edit.substr(3));
    int line = t.LineOf(at);
    t.LineKinds(line, kinds);
    if (kinds != KindsFromTheStart(t, line)) std::abort();
  }
  for (size_t caret = 0; caret <= t.Text().size() && caret < 512; ++caret) {
    t.SetSelStart(caret);
    if (auto pair = plat::BracketBesideCaret(t))
      if (pair->mate && *pair->mate >= t.Text().size()) std::abort();
  }
  return 0;
}
