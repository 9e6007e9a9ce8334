// How far a render of the installed tracer (Debian's povray 3.7) is, read
// from its own progress lines, "Rendered 1024 of 19200 pixels (5%)", each
// ended by a carriage return.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class RenderProgress {
 public:
  // The tracer's text, control sequences removed, CR and LF kept.
  void Feed(std::string_view text);
  // The share of the pixels rendered, 0 to 100; none before the first line.
  std::optional<int> Percent() const { return percent_; }

 private:
  void Line();
  std::string line_;
  std::optional<int> percent_;
};

}  // namespace plat
