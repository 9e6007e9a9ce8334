#include "tracer/tracer_progress.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// A line longer than this is no progress line: only its head is kept.
constexpr size_t kLongestLine = 128;

// The digits at pos, moved past; none when there are none or too many.
std::optional<uint64_t> Digits(std::string_view s, size_t& pos) {
  uint64_t n = 0;
  size_t start = pos;
  for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 15; ++pos) n = n * 10 + static_cast<uint64_t>(s[pos] - '0');
  if (pos == start) return std::nullopt;
  return n;
}

bool Word(std::string_view s, size_t& pos, std::string_view word) {
  if (s.compare(pos, word.size(), word) != 0) return false;
  pos += word.size();
  return true;
}

}  // namespace

void RenderProgress::Feed(std::string_view text) {
  for (char c : text) {
    if (c == '\r' || c == '\n') Line();
    else if (line_.size() < kLongestLine) line_ += c;
  }
}

void RenderProgress::Line() {
  std::string_view s = line_;
  size_t pos = 0;
  std::optional<uint64_t> done, all;
  if (Word(s, pos, "Rendered ") && (done = Digits(s, pos)) && Word(s, pos, " of ") && (all = Digits(s, pos)) &&
      Word(s, pos, " pixels") && *all > 0)
    percent_ = static_cast<int>(std::min<uint64_t>(*done, *all) * 100 / *all);
  line_.clear();
}

}  // namespace plat
