// The progress row's "about 0:16 left": from the pace of the last few
// seconds, not the whole run's (povray's pace changes as it meets the
// costly parts of a scene), and shown only once it is steady.
#pragma once
#include <deque>
#include <optional>
#include <utility>

namespace panel {

class TimeLeft {
 public:
  // At `seconds` of the run, `done` (0 to 1) of the pass is rendered.
  void Sample(double seconds, double done);
  // Forgets the pass: a new one starts.
  void Restart();
  // The seconds left, where the estimates of the last kSteadyFor seconds
  // all put the end within kBand of one another; none otherwise.
  std::optional<double> Left() const;

  // The pace is measured over this many seconds.
  static constexpr double kWindow = 5;
  // An estimate is shown once it has held this long,
  static constexpr double kSteadyFor = 3;
  // each estimate's end within this share of the time left (or kLeastBand
  // seconds) of the others'. A scene's rows differ in cost: measured on
  // the tests' slow scene, estimates 1.5 s apart in a 16 s render were all
  // within 2 s of its end.
  static constexpr double kBand = 0.3, kLeastBand = 2;

 private:
  std::deque<std::pair<double, double>> samples_;  // seconds, done
  // seconds and the end it foresees (seconds of the run), none where the pace was nil
  std::deque<std::pair<double, std::optional<double>>> ends_;
};

}  // namespace panel
