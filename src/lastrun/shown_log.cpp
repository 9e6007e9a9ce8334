#include "lastrun/shown_log.h"

namespace lastrun {

std::string ShownLog(std::string_view log) {
  std::string shown;
  shown.reserve(log.size());
  size_t start = 0;
  while (start < log.size()) {
    size_t lf = log.find('\n', start);
    size_t end = lf == std::string_view::npos ? log.size() : lf + 1;
    // The CR of a CR LF line end is no return to the line's start.
    size_t body = end > start && log[end - 1] == '\n' ? end - 1 : end;
    if (body > start && log[body - 1] == '\r') --body;
    size_t cr = log.substr(start, body - start).rfind('\r');
    size_t from = cr == std::string_view::npos ? start : start + cr + 1;
    shown.append(log.substr(from, end - from));
    start = end;
  }
  return shown;
}

}  // namespace lastrun
