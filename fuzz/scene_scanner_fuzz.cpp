// The scene scanner and its line-start states under edits: the input is a
// text and then edits (a place, a length removed, bytes put in), cut at
// bytes 0xFF. After each edit the kinds of one line, found through the kept
// states, must be those of a scan from the text's start, the state alone
// that of the full scan, the edited text's lines those of the same bytes set
// whole, and the bracket beside every caret position must be found without
// a fault.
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

// The text is read from a copy set whole, so that the edited one keeps its
// gap where the edit left it.
std::vector<plat::SceneKind> KindsFromTheStart(const std::string& bytes, int line) {
  plat::MultiLineText whole;
  whole.SetText(bytes);
  std::vector<plat::SceneKind> kinds;
  plat::SceneState state;
  for (int k = 0; k <= line; ++k) {
    plat::SceneState next = plat::ScanSceneLine(whole.Line(k), state, kinds);
    if (plat::SceneStateAfter(whole.Line(k), state) != next) std::abort();
    state = next;
  }
  return kinds;
}

void CheckLines(const plat::MultiLineText& t, const std::string& bytes) {
  plat::MultiLineText whole;
  whole.SetText(bytes);
  if (t.LineCount() != whole.LineCount()) std::abort();
  for (int k = 0; k < t.LineCount(); ++k)
    if (t.LineStart(k) != whole.LineStart(k) || t.Line(k) != whole.Line(k)) std::abort();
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
  std::string bytes(parts[0].substr(0, plat::kTextLimit));
  t.SetText(bytes);
  std::vector<plat::SceneKind> kinds;
  for (size_t k = 1; k < parts.size(); ++k) {
    std::string_view edit = parts[k];
    if (edit.size() < 3) continue;
    size_t at = (static_cast<uint8_t>(edit[0]) * 256u + static_cast<uint8_t>(edit[1])) % (t.Size() + 1);
    size_t removed = std::min<size_t>(static_cast<uint8_t>(edit[2]) % 8, t.Size() - at);
    t.SetSelStart(at);
    t.SetSelLength(removed);
    if (t.ReplaceSelection(edit.substr(3))) bytes.replace(at, removed, edit.substr(3));
    CheckLines(t, bytes);
    int line = t.LineOf(at);
    t.LineKinds(line, kinds);
    if (kinds != KindsFromTheStart(bytes, line)) std::abort();
  }
  if (t.Text() != bytes) std::abort();
  for (size_t caret = 0; caret <= t.Size() && caret < 512; ++caret) {
    t.SetSelStart(caret);
    if (auto pair = plat::BracketBesideCaret(t))
      if (pair->mate && *pair->mate >= t.Size()) std::abort();
  }
  return 0;
}
