#include "tracer/tracer_errors.h"

#include <iterator>
#include <vector>

#include "platform/files/text.h"

namespace plat {

namespace {

// povray 3.7's errors, as its runs write them: the messages that name their
// stage, found anywhere in a line, ...
constexpr std::string_view kMarks[] = {
    "Parse Error:",   // also "Possible Parse Error:", as a missing file gives it; radiosity's too
    "Photon Error:",  // a photon map that cannot be loaded
    "Problem with option setting",
    "Failed to parse command-line option",
    // its end on an exception it did not catch: a state file that finds the
    // disk full ('pov_base::Exception'), memory that runs out
    "terminate called after throwing an instance of '",
};

// ... and the render's and the files' messages that stand alone on a line.
constexpr std::string_view kPlainErrors[] = {
    "Cannot open file.",                        // the output file, a directory of that name
    "Cannot create render state output file.",  // a directory povray may not write
    "Cannot access data in file.",              // the render state file on a full disk
    // the state file's other faults, in the words povray's binary holds
    "Cannot append to state output file.",
    "Cannot create state output file stream.",
    "Cannot write header to render state output file.",
    "Cannot open state file from previous render.",
    "Cannot read header from render state file.",
};

// What povray writes after the error that stopped it, saying only that the
// parser or the render failed: the error only where no other is found.
constexpr std::string_view kGeneralStarts[] = {"Fatal error in ", "Render failed"};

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

bool HasAny(std::string_view line, const std::string_view* pieces, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (line.find(pieces[k]) != std::string_view::npos) return true;
  return false;
}

bool StartsWithAny(std::string_view line, const std::string_view* starts, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (line.substr(0, starts[k].size()) == starts[k]) return true;
  return false;
}

bool IsPlainError(std::string_view line) {
  const std::string message = TrimRight(line);
  for (std::string_view plain : kPlainErrors)
    if (message == plain) return true;
  return false;
}

enum class Weight { None, General, Specific };

Weight WeightOf(std::string_view message) {
  if (HasAny(message, kNotices, std::size(kNotices))) return Weight::None;
  if (HasAny(message, kMarks, std::size(kMarks)) || IsPlainError(message)) return Weight::Specific;
  if (StartsWithAny(message, kGeneralStarts, std::size(kGeneralStarts))) return Weight::General;
  return Weight::None;
}

// povray wraps a long message at 80 columns, whatever the terminal's width:
// at a blank, which then begins the next line, or within a word too long to
// move, which leaves a line of exactly 80 bytes (a long file name is cut so
// too). A line that begins as a message does is one of its own.
constexpr size_t kWrapColumns = 80;
bool BeginsMessage(std::string_view line) {
  return line.substr(0, 6) == "File '" || StartsWithAny(line, kMarks, std::size(kMarks)) ||
         StartsWithAny(line, kGeneralStarts, std::size(kGeneralStarts)) || IsPlainError(line);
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

// The first specific error and the first general one, of one or more texts
// searched in their order.
struct ErrorsFound {
  std::optional<TracerError> specific, general;

  void Search(std::string_view output) {
    std::vector<std::string_view> lines = ShownLines(output);
    for (size_t i = 0; i < lines.size() && !specific; ++i) {
      std::string message(lines[i]);
      for (; i + 1 < lines.size() && Continues(lines[i], lines[i + 1]); ++i) message += lines[i + 1];
      Weight weight = WeightOf(message);
      std::optional<TracerError>& found = weight == Weight::Specific ? specific : general;
      if (weight == Weight::None || found) continue;
      found = TracerError{TrimRight(message), "", 0};
      PlaceOf(*found);
    }
  }
  std::optional<TracerError> First() const { return specific ? specific : general; }
};

}  // namespace

std::optional<TracerError> FirstTracerError(std::string_view output) {
  ErrorsFound found;
  found.Search(output);
  return found.First();
}

std::optional<TracerError> FirstTracerError(const KeptOutput& output) {
  if (output.LeftOut() == 0) return FirstTracerError(output.Head() + std::string(output.Tail()));
  ErrorsFound found;
  found.Search(output.Head());
  found.Search(output.Tail());
  return found.First();
}

}  // namespace plat
