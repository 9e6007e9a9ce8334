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

std::string ProgressRows::Next(std::string_view text, double seconds) {
  progress_.Feed(text);
  const std::optional<plat::RenderPass> pass = progress_.Pass();
  if (pass != pass_) left_.Restart();
  pass_ = pass;
  if (!pass) return head_ + Clock(seconds);
  std::string row = head_ + plat::PassName(*pass);
  if (std::optional<int> percent = progress_.Percent()) row += " " + std::to_string(*percent) + "%";
  row += "  " + Clock(seconds);
  // Only the render's own time is left at its end: a pretrace is followed by it.
  if (*pass != plat::RenderPass::Render) return row;
  left_.Sample(seconds, *progress_.Done());
  if (std::optional<double> left = left_.Left()) row += ", about " + Clock(*left) + " left";
  return row;
}

}  // namespace panel
