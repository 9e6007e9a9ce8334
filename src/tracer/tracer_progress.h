// How far a render of the installed tracer (Debian's povray 3.7) is, read
// from its own progress lines, each ended by a carriage return: "Photon
// count 3080703" while it shoots photons, "Performing radiosity pretrace:
// 512 of 19200 pixels (2%)" where it names the pretrace, "Rendered 1024 of
// 19200 pixels (5%)" for the rest. Debian's povray counts a radiosity
// pretrace as "Rendered" pixels too, then counts them again from 0 for the
// render itself.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class RenderPass { Photons, RadiosityPretrace, Render };

// "photons", "radiosity pretrace", "render".
const char* PassName(RenderPass pass);

class RenderProgress {
 public:
  // pretraceFirst: the scene asks for radiosity, so that its first count
  // of "Rendered" pixels is the pretrace's.
  explicit RenderProgress(bool pretraceFirst = false) : pretraceFirst_(pretraceFirst) {}
  // The tracer's text, control sequences removed, CR and LF kept.
  void Feed(std::string_view text);
  // The pass povray is in; none before its first progress line.
  std::optional<RenderPass> Pass() const { return pass_; }
  // The share of the pass's pixels rendered, 0 to 1, never less than it was
  // in the same pass; none in a pass without a count (photons).
  std::optional<double> Done() const;
  // Done in whole percent, as povray rounds it down.
  std::optional<int> Percent() const;

 private:
  void Line();
  void Count(RenderPass pass, uint64_t done, uint64_t all);
  bool pretraceFirst_;
  std::string line_;
  std::optional<RenderPass> pass_;
  uint64_t done_ = 0, all_ = 0;
};

}  // namespace plat
