// The clock of the progress row: the time a scene's run has had, without
// the time the panel was stopped (Ctrl-Z until fg). The relay asks for the
// row at least once a second while the tracer runs, and nothing asks while
// the panel is stopped, so a longer gap between two asks is a stop.
#pragma once
#include <optional>

namespace panel {

class RunClock {
 public:
  // now: a steady clock's seconds. The seconds since the first call, each
  // gap past kLongestGap counted as the relay's usual second.
  double Seconds(double now) {
    if (last_) {
      const double gap = now - *last_;
      seconds_ += gap > kLongestGap ? kUsualGap : gap;
    }
    last_ = now;
    return seconds_;
  }

 private:
  static constexpr double kLongestGap = 3, kUsualGap = 1;
  std::optional<double> last_;
  double seconds_ = 0;
};

}  // namespace panel
