#include "tracer/tracer_progress.h"

#include <algorithm>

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

// "<head>D of A pixels": D and A.
bool PixelCount(std::string_view s, std::string_view head, uint64_t& done, uint64_t& all) {
  size_t pos = 0;
  std::optional<uint64_t> d, a;
  if (!Word(s, pos, head) || !(d = Digits(s, pos)) || !Word(s, pos, " of ") || !(a = Digits(s, pos)) ||
      !Word(s, pos, " pixels") || *a == 0)
    return false;
  done = std::min(*d, *a);
  all = *a;
  return true;
}

}  // namespace

const char* PassName(RenderPass pass) {
  switch (pass) {
    case RenderPass::Photons: return "photons";
    case RenderPass::RadiosityPretrace: return "radiosity pretrace";
    default: return "render";
  }
}

void RenderProgress::Feed(std::string_view text) {
  for (char c : text) {
    if (c == '\r' || c == '\n') Line();
    else if (line_.size() < kLongestLine) line_ += c;
  }
}

std::optional<double> RenderProgress::Done() const {
  if (!pass_ || all_ == 0) return std::nullopt;
  return static_cast<double>(done_) / static_cast<double>(all_);
}

std::optional<int> RenderProgress::Percent() const {
  if (!pass_ || all_ == 0) return std::nullopt;
  return static_cast<int>(done_ * 100 / all_);
}

void RenderProgress::Line() {
  std::string_view s = line_;
  uint64_t done = 0, all = 0;
  size_t pos = 0;
  if (PixelCount(s, "Rendered ", done, all)) {
    // The count starting again (more than the few blocks that threads
    // report out of order) ends the pretrace that Debian's povray counted
    // as rendered pixels.
    const bool again = pass_ && all == all_ && done + all / 100 < done_;
    if (again && pass_ == RenderPass::RadiosityPretrace) pretraceFirst_ = false;
    Count(pretraceFirst_ ? RenderPass::RadiosityPretrace : RenderPass::Render, done, all);
  } else if (PixelCount(s, "Performing radiosity pretrace: ", done, all)) {
    // povray names this pretrace, so its "Rendered" pixels are the render's.
    pretraceFirst_ = false;
    Count(RenderPass::RadiosityPretrace, done, all);
  } else if (Word(s, pos, "Photon count ") && Digits(s, pos)) {
    Count(RenderPass::Photons, 0, 0);
  }
  line_.clear();
}

void RenderProgress::Count(RenderPass pass, uint64_t done, uint64_t all) {
  if (pass_ != pass || all != all_) {
    pass_ = pass;
    done_ = done;
    all_ = all;
    return;
  }
  done_ = std::max(done_, done);
}

}  // namespace plat
