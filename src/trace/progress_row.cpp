#include "trace/progress_row.h"

#include <algorithm>
#include <cstdio>

namespace panel {

namespace {

// "0:07", "12:30", "1:02:03".
std::string Clock(double seconds) {
  // To the nearest second, without libm, which the panel then does not load.
  long s = static_cast<long>(std::max(seconds, 0.0) + 0.5);
  char buf[32];
  if (s >= 3600) std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

}  // namespace

std::string ProgressRow(size_t scene, size_t scenes, const std::string& name, std::optional<int> percent,
                        double seconds) {
  std::string row = "Scene " + std::to_string(scene) + " of " + std::to_string(scenes) + ": " + name + "  ";
  if (!percent) return row + Clock(seconds);
  row += std::to_string(*percent) + "%  " + Clock(seconds);
  // The rest at the pace so far, parsing included.
  if (*percent > 0) row += ", about " + Clock(seconds * (100 - *percent) / *percent) + " left";
  return row;
}

}  // namespace panel
