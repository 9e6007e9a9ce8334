#include "platform/forms/text_brackets.h"

#include <string_view>
#include <vector>

namespace plat {

namespace {

constexpr std::string_view kOpening = "{([<", kClosing = "})]>";

bool IsBracket(char c) {
  return kOpening.find(c) != std::string_view::npos || kClosing.find(c) != std::string_view::npos;
}

// A bracket in the text's own code, not in a comment or a string.
bool CodeBracketAt(const MultiLineText& t, size_t pos, std::vector<SceneKind>& kinds) {
  if (pos >= t.Size() || !IsBracket(t.At(pos))) return false;
  int line = t.LineOf(pos);
  t.LineKinds(line, kinds);
  return kinds[pos - t.LineStart(line)] == SceneKind::Text;
}

// Walks line by line from the bracket towards its mate: the same kind nests,
// and for an angle bracket any other closing one that closes what is around
// it ends the search.
std::optional<size_t> MateOf(const MultiLineText& t, size_t at) {
  char self = t.At(at);
  bool forward = kOpening.find(self) != std::string_view::npos;
  char mate = forward ? kClosing[kOpening.find(self)] : kOpening[kClosing.find(self)];
  bool angle = self == '<' || self == '>';
  std::string_view inward = forward ? "{([" : "})]", outward = forward ? "})]" : "{([";
  int depth = 0, around = 0;
  std::vector<SceneKind> kinds;
  const int atLine = t.LineOf(at);
  for (int line = atLine; line >= 0 && line < t.LineCount(); line += forward ? 1 : -1) {
    t.LineKinds(line, kinds);
    size_t start = t.LineStart(line), end = t.LineEnd(line);
    size_t from = forward && line == atLine ? at + 1 : start;
    size_t to = !forward && line == atLine ? at : end;
    for (size_t k = 0; k < to - from; ++k) {
      size_t pos = forward ? from + k : to - 1 - k;
      if (kinds[pos - start] != SceneKind::Text) continue;
      char c = t.At(pos);
      if (c == self) ++depth;
      else if (c == mate && depth-- == 0) return pos;
      else if (angle && inward.find(c) != std::string_view::npos) ++around;
      else if (angle && outward.find(c) != std::string_view::npos && around-- == 0) return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<BracketPair> BracketBesideCaret(const MultiLineText& t) {
  std::vector<SceneKind> kinds;
  size_t caret = t.Caret();
  for (size_t pos : {caret - 1, caret}) {
    if (caret == 0 && pos == caret - 1) continue;
    if (!CodeBracketAt(t, pos, kinds)) continue;
    std::optional<size_t> mate = MateOf(t, pos);
    char c = t.At(pos);
    if (mate || (c != '<' && c != '>')) return BracketPair{pos, mate};
  }
  return std::nullopt;
}

}  // namespace plat
