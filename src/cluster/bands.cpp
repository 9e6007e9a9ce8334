#include "cluster/bands.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace cluster {

namespace {

std::string Lower(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

bool StartsWith(const std::string& word, const char* start) { return word.rfind(start, 0) == 0; }

// The number after an option's letters, all of the rest; none when the rest is no number.
std::optional<double> NumberAfter(const std::string& word, size_t letters) {
  std::string rest = word.substr(letters);
  if (rest.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(rest.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// The words that set the rendered rows or columns, which a band sets anew.
bool SetsRows(const std::string& lower) {
  return StartsWith(lower, "+sr") || StartsWith(lower, "+er") || StartsWith(lower, "-sr") ||
         StartsWith(lower, "-er");
}

}  // namespace

std::optional<Rows> RenderedRows(const std::vector<std::string>& argv, std::string& why) {
  std::optional<int> height;
  std::optional<double> start, end;
  for (const std::string& word : argv) {
    std::string w = Lower(word);
    if (StartsWith(w, "+h") && w.size() > 2 && std::isdigit(static_cast<unsigned char>(w[2]))) {
      std::optional<double> h = NumberAfter(w, 2);
      if (h && *h >= 1 && *h == std::floor(*h)) height = static_cast<int>(*h);
    } else if (StartsWith(w, "+sr") || StartsWith(w, "+er")) {
      std::optional<double> v = NumberAfter(w, 3);
      if (!v) {
        why = "the line '" + word.substr(3) + "' in " + word + " is no row number";
        return std::nullopt;
      }
      (w[1] == 's' ? start : end) = v;
    }
  }
  if (!height) {
    why = "its height is not known (the resolution has no +h)";
    return std::nullopt;
  }
  // Measured on povray 3.7: a value of 1 or less is a fraction of the height
  // (the start row after it, the end row at it), except that a start of 1 is
  // the first row; a larger value is the row itself.
  Rows rows{1, *height};
  if (start) rows.first = *start > 1 || *start == 1 ? static_cast<int>(*start)
                                                    : static_cast<int>(std::floor(*start * *height)) + 1;
  if (end) rows.last = *end > 1 ? static_cast<int>(*end) : static_cast<int>(std::floor(*end * *height));
  if (rows.first > rows.last) {
    why = "it renders no rows (its start line is after its end line)";
    return std::nullopt;
  }
  return rows;
}

std::vector<Rows> SplitRows(const Rows& rows, int bands) {
  int count = rows.last - rows.first + 1;
  int blocks = (count + kRenderBlockRows - 1) / kRenderBlockRows;
  int n = std::max(1, std::min(bands, blocks));
  std::vector<Rows> split;
  int first = rows.first;
  for (int k = 1; k <= n; ++k) {
    // The even cut, moved to the nearest block edge (a half up), in whole
    // numbers: the panel calls nothing of libm, which is then not loaded.
    long long span = 1LL * n * kRenderBlockRows;
    int block = static_cast<int>((2LL * k * count + span) / (2 * span));
    int next = k == n ? rows.last + 1 : std::min(rows.first + block * kRenderBlockRows, rows.last + 1);
    if (next <= first) continue;
    split.push_back({first, next - 1});
    first = next;
  }
  return split;
}

std::vector<std::string> BandArgv(const std::vector<std::string>& argv, const Rows& band,
                                  const std::string& bandImage, int cpus) {
  std::vector<std::string> out;
  bool outputReplaced = false;
  for (const std::string& word : argv) {
    std::string w = Lower(word);
    if (SetsRows(w) || StartsWith(w, "+wt")) continue;
    if (!outputReplaced && StartsWith(word, "-o")) {
      // Quoted as the scene argv quotes its names: a band's image name is ours and plain.
      out.push_back("-o\"" + bandImage + "\"");
      outputReplaced = true;
      continue;
    }
    out.push_back(word);
  }
  out.push_back("+sr" + std::to_string(band.first));
  out.push_back("+er" + std::to_string(band.last));
  out.push_back("+wt" + std::to_string(cpus));
  return out;
}

}  // namespace cluster
