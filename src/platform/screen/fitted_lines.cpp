/*
 * Breaks lines into rows of a given width, counted in screen cells rather than bytes, and then
 * cuts the rows to a given height. Wrapping takes a row off the front until the rest fits, and
 * leaves words too long for a row to CutToCells.
 */
#include "platform/screen/fitted_lines.h"

#include <algorithm>

#include "platform/files/text.h"
#include "platform/screen/grid.h"

namespace look {

namespace {

const std::string kEllipsis = "...";

// The bytes that the first `cells` cells of a text take.
size_t BytesOfCells(std::string_view utf8, int cells) {
  size_t at = 0, length;
  for (int k = 0; k < cells && at < utf8.size(); ++k) {
    ShownCharAt(utf8, at, length);
    at += length;
  }
  return at;
}

std::string_view SkipBlanks(std::string_view s) {
  size_t at = s.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string_view() : s.substr(at);
}

void Wrap(std::string_view line, int width, std::vector<std::string>& out) {
  bool broken = false;
  while (CellsOf(line) > width) {
    broken = true;
    size_t past = BytesOfCells(line, width);  // the first byte beyond the width
    // The last blank with text before it, one right beyond the width included.
    size_t blank = line.find_last_of(' ', past);
    std::string head = blank == std::string_view::npos ? "" : plat::TrimRight(line.substr(0, blank));
    if (!head.empty()) {
      out.push_back(head);
      line = SkipBlanks(line.substr(blank));
      continue;
    }
    // No blank with text before it fits the row, so the word is cut and its rest dropped: at width
    // 6, "abcdefghij kl" gives "abc..." and then "kl".
    size_t wordEnd = line.find(' ', past);
    out.push_back(CutToCells(line.substr(0, wordEnd), width));
    if (wordEnd == std::string_view::npos) return;
    line = SkipBlanks(line.substr(wordEnd));
  }
  // An empty line is kept as an empty row, but a broken line whose rest is only blanks adds none.
  if (!broken || !line.empty()) out.emplace_back(line);
}

}  // namespace

std::string CutToCells(std::string_view utf8, int cells) {
  if (CellsOf(utf8) <= cells) return std::string(utf8);
  int kept = cells - static_cast<int>(kEllipsis.size());
  // With fewer than three cells only that many dots fit: two give "..", none or a negative count
  // an empty text.
  if (kept < 0) return kEllipsis.substr(0, static_cast<size_t>(std::max(cells, 0)));
  return std::string(utf8.substr(0, BytesOfCells(utf8, kept))) + kEllipsis;
}

std::vector<std::string> FitLines(const std::vector<std::string>& lines, int width, int height) {
  std::vector<std::string> out;
  for (const std::string& line : lines) Wrap(line, std::max(width, 1), out);
  size_t most = static_cast<size_t>(std::max(height, 0));
  if (out.size() > most) {
    out.resize(most);
    if (most > 0) out.back() = kEllipsis;
  }
  return out;
}

}  // namespace look
