#include "platform/tracer_errors.h"

#include <vector>

#include "platform/text.h"

namespace plat {

namespace {

// What begins or marks an error line; warnings and statistics carry none.
constexpr std::string_view kMarks[] = {
    "Parse Error:",  // also "Possible Parse Error:", as a missing file gives it
    "Problem with option setting",
    "Failed to parse command-line option",
    "Fatal error",
};

// The tracer wraps a long message at 80 columns: the rest follows on lines
// that begin with one blank.
bool Continues(std::string_view line, std::string_view next) {
  return line.size() >= 60 && next.size() >= 2 && next[0] == ' ' && next[1] != ' ';
}

// "File 'NAME' line N: ..." gives NAME and N.
void PlaceOf(TracerError& e) {
  constexpr std::string_view kFile = "File '", kLine = "' line ";
  std::string_view m = e.message;
  if (m.substr(0, kFile.size()) != kFile) return;
  size_t at = m.find(kLine, kFile.size());
  if (at == std::string_view::npos) return;
  long line = 0;
  size_t k = at + kLine.size();
  for (; k < m.size() && m[k] >= '0' && m[k] <= '9' && line < 100000000; ++k) line = line * 10 + (m[k] - '0');
  if (k == at + kLine.size() || k >= m.size() || m[k] != ':') return;
  e.file = std::string(m.substr(kFile.size(), at - kFile.size()));
  e.line = line;
}

}  // namespace

std::optional<TracerError> FirstTracerError(std::string_view output) {
  std::vector<std::string_view> lines = ShownLines(output);
  for (size_t i = 0; i < lines.size(); ++i) {
    bool marked = false;
    for (std::string_view mark : kMarks) marked = marked || lines[i].find(mark) != std::string_view::npos;
    if (!marked) continue;
    TracerError e;
    e.message = std::string(lines[i]);
    for (size_t k = i; k + 1 < lines.size() && Continues(lines[k], lines[k + 1]); ++k)
      e.message += lines[k + 1];
    PlaceOf(e);
    return e;
  }
  return std::nullopt;
}

std::optional<TracerError> FirstTracerError(const KeptOutput& output) {
  if (output.LeftOut() == 0) return FirstTracerError(output.Head() + std::string(output.Tail()));
  if (auto error = FirstTracerError(output.Head())) return error;
  return FirstTracerError(output.Tail());
}

}  // namespace plat
