#include "tracer/tracer_errors.h"

#include <iterator>
#include <vector>

#include "platform/files/text.h"

namespace plat {

namespace {

// What begins or marks an error line; warnings and statistics carry none.
constexpr std::string_view kMarks[] = {
    "Parse Error:",  // also "Possible Parse Error:", as a missing file gives it
    "Problem with option setting",
    "Failed to parse command-line option",
    "Fatal error",
};

bool HasAny(std::string_view line, const std::string_view* pieces, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (line.find(pieces[k]) != std::string_view::npos) return true;
  return false;
}

// Marked lines that povray 3.7 writes before the error that stops a run, or
// in a run that goes on: notices, never the error.
constexpr std::string_view kNotices[] = {
    "Parse Warning:",  // #warning's text is the scene's own and may hold a mark
    // a 3.7 scene without assumed_gamma, at the end of parsing: a render
    // error may follow
    "Possible Parse Error: assumed_gamma not specified",
    // the search for a file, before "Cannot find image file", "Cannot open
    // include file" or "Cannot open input file"
    "Possible Parse Error: Cannot find file '",
};

// povray wraps a long message at 80 columns, whatever the terminal's width:
// at a blank, which then begins the next line, or within a word too long to
// move, which leaves a line of exactly 80 bytes (a long file name is cut so
// too). A line that begins as a message does is one of its own.
constexpr size_t kWrapColumns = 80;
bool BeginsMessage(std::string_view line) {
  if (line.substr(0, 6) == "File '") return true;
  for (std::string_view mark : kMarks)
    if (line.substr(0, mark.size()) == mark) return true;
  return false;
}
bool Continues(std::string_view line, std::string_view next) {
  if (line.size() == kWrapColumns && !next.empty()) return !BeginsMessage(next);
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
    std::string message(lines[i]);
    for (; i + 1 < lines.size() && Continues(lines[i], lines[i + 1]); ++i) message += lines[i + 1];
    if (!HasAny(message, kMarks, std::size(kMarks)) || HasAny(message, kNotices, std::size(kNotices)))
      continue;
    TracerError e{std::move(message), "", 0};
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
