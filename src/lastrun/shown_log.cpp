#include "lastrun/shown_log.h"

#include "platform/files/text.h"

namespace lastrun {

std::string ShownLog(std::string_view log) {
  std::string shown;
  shown.reserve(log.size());
  for (std::string_view line : plat::ShownLines(log)) {
    shown.append(line);
    shown.append("\r\n");
  }
  // The last line without a line end stays without one.
  if (!log.empty() && log.back() != '\n' && !shown.empty()) shown.resize(shown.size() - 2);
  return shown;
}

}  // namespace lastrun
