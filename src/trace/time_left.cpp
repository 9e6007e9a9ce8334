/*
 * Foresees when a pass will end from its pace over a sliding window, and gives a time left only
 * while the recent forecasts agree. Sample fills both queues, Left reads only the forecasts, and
 * Restart empties both so that one pass's pace never leaks into the next.
 */
#include "trace/time_left.h"

#include <algorithm>

namespace panel {

namespace {

// Estimates are kept this often at most: povray reports many blocks a second.
constexpr double kEstimateEvery = 0.25;

}  // namespace

void TimeLeft::Restart() {
  samples_.clear();
  ends_.clear();
}

void TimeLeft::Sample(double seconds, double done) {
  samples_.emplace_back(seconds, done);
  // Kept: the newest sample at least kWindow old, and all after it.
  while (samples_.size() > 1 && samples_[1].first <= seconds - kWindow) samples_.pop_front();
  if (!ends_.empty() && seconds - ends_.back().first < kEstimateEvery) return;
  const auto& [then, doneThen] = samples_.front();
  if (seconds - then < kWindow) return;
  const double pace = (done - doneThen) / (seconds - then);
  // From 0.4 to 0.5 done in 5 s the pace is 0.02 a second; at second 20 the end is foreseen at 20
  // + 0.5 / 0.02 = 45.
  ends_.emplace_back(seconds, pace > 0 ? std::optional<double>(seconds + (1 - done) / pace) : std::nullopt);
  while (ends_.size() > 1 && ends_[1].first <= seconds - kSteadyFor) ends_.pop_front();
}

std::optional<double> TimeLeft::Left() const {
  // The forecasts must span 3 s and the first needs 5 s of samples, so a pass shows nothing for
  // about 8 s.
  if (ends_.empty() || ends_.back().first - ends_.front().first < kSteadyFor) return std::nullopt;
  const double now = ends_.back().first;
  if (!ends_.front().second) return std::nullopt;
  double earliest = *ends_.front().second, latest = earliest;
  for (const auto& [at, end] : ends_) {
    if (!end) return std::nullopt;
    earliest = std::min(earliest, *end);
    latest = std::max(latest, *end);
  }
  const double left = std::max(*ends_.back().second - now, 0.0);
  // With 10 s left the ends may differ by 3 s; below about 6.7 s left the floor of 2 s applies.
  if (latest - earliest > std::max(kLeastBand, kBand * left)) return std::nullopt;
  return left;
}

}  // namespace panel
