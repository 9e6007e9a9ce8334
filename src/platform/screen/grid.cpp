/*
 * Draws characters and colours into a row-major array of cells, and keeps for each row the run of
 * columns to draw again. With a Damage set as the grid's clip, Put, Fill, Standout and AddMark
 * change only cells within its runs, while CopyCell ignores it. Text goes in through ShownCharAt,
 * which yields characters of one cell each, and comes out through CellsText. Combining characters
 * sit in a side map that counts only while their cell is Marked.
 */
#include "platform/screen/grid.h"

#include <algorithm>

#include "platform/files/text.h"

namespace look {

Grid::Grid(int cols, int rows)
    : cols_(cols > 0 ? cols : 0), rows_(rows > 0 ? rows : 0),
      cells_(static_cast<size_t>(cols_) * rows_) {}

void Damage::Add(int row, int col, int height, int width) {
  int top = std::max(row, 0), bottom = std::min(row + height, Rows());
  int left = std::max(col, 0), right = std::min(col + width, cols_);
  if (left >= right) return;
  for (int r = top; r < bottom; ++r) {
    Run& run = runs_[static_cast<size_t>(r)];
    // A row holds a single run, so a second rectangle widens it over the gap: 2 to 5 and then 8 to
    // 10 become 2 to 10. An empty run is replaced, as its 0 would pull the left edge to column 0.
    if (run.from >= run.to) run = {left, right};
    else run = {std::min(run.from, left), std::max(run.to, right)};
  }
}

bool Damage::Empty() const {
  for (const Run& run : runs_)
    if (run.from < run.to) return false;
  return true;
}

bool Damage::Meets(int row, int col, int height, int width) const {
  int top = std::max(row, 0), bottom = std::min(row + height, Rows());
  for (int r = top; r < bottom; ++r) {
    const Run& run = runs_[static_cast<size_t>(r)];
    if (run.from < run.to && col < run.to && col + width > run.from) return true;
  }
  return false;
}

void Grid::Fill(int row, int col, int height, int width, int fore, int back) {
  int top = std::max(row, 0), bottom = std::min(row + height, rows_);
  const Cell blank{U' ', static_cast<uint8_t>(fore & 15), static_cast<uint8_t>(back & 15), Cell::Plain};
  for (int r = top; r < bottom; ++r) {
    // From and To index the clip's rows unchecked, so a clip needs at least as many rows as the
    // grid. A row without damage runs from 0 to 0 and is skipped below.
    int left = std::max(col, clip_ ? clip_->From(r) : 0);
    int right = std::min(col + width, clip_ ? clip_->To(r) : cols_);
    if (left >= right) continue;
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(Index(r, left)),
              cells_.begin() + static_cast<std::ptrdiff_t>(Index(r, right)), blank);
  }
}

void Grid::Standout(int row, int col, int height, int width, Cell::Standout how) {
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c)
      if (Drawable(r, c)) cells_[Index(r, c)].standout = how;
}

namespace {
// A character that takes exactly one cell, or the stand-in.
char32_t OneCell(char32_t cp) { return plat::CharWidth(cp) == 1 ? cp : kStandIn; }
}  // namespace

char32_t ShownCharAt(std::string_view utf8, size_t i, size_t& length) {
  unsigned char c = static_cast<unsigned char>(utf8[i]);
  if (c >= 0x20 && c < 0x7F) {
    length = 1;
    return c;
  }
  length = plat::Utf8SequenceLength(utf8, i);
  if (length == 0) {
    // A bad byte still has length 1, so that loops stepping by length move on.
    length = 1;
    return kStandIn;
  }
  return OneCell(plat::DecodeUtf8(utf8, i, length));
}

std::u32string ShownChars(std::string_view utf8) {
  std::u32string out;
  size_t len;
  for (size_t i = 0; i < utf8.size(); i += len) out.push_back(ShownCharAt(utf8, i, len));
  return out;
}

int CellsOf(std::string_view utf8) {
  int cells = 0;
  size_t len;
  for (size_t i = 0; i < utf8.size(); i += len, ++cells) ShownCharAt(utf8, i, len);
  return cells;
}

void Grid::Text(int row, int col, std::string_view utf8, int fore, int back, int maxCells) {
  size_t len;
  // Columns left of the grid use up maxCells too: without a clip, col -2 and maxCells 3 show only
  // the c of "abcd", at column 0.
  for (size_t i = 0; i < utf8.size() && maxCells > 0; i += len, ++col, --maxCells)
    Put(row, col, ShownCharAt(utf8, i, len), fore, back);
}

std::string Utf8(char32_t ch) { return plat::EncodeUtf8(ch); }

void Grid::CopyCell(const Grid& from, int row, int col) {
  if (!Inside(row, col)) return;
  // The other grid is read without a bounds check, so it must have this cell too.
  cells_[Index(row, col)] = from.At(row, col);
  if (from.At(row, col).part == Cell::Marked) marks_[Index(row, col)] = from.Marks(row, col);
}

void Grid::PutWide(int row, int col, char32_t ch, int fore, int back) {
  if (!Inside(row, col + 1)) return Put(row, col, kStandIn, fore, back);
  Put(row, col, ch, fore, back);
  Put(row, col + 1, U' ', fore, back);
  if (Drawable(row, col + 1)) cells_[Index(row, col + 1)].part = Cell::WideRight;
}

void Grid::AddMark(int row, int col, char32_t mark) {
  if (!Drawable(row, col)) return;
  Cell& cell = cells_[Index(row, col)];
  std::u32string& marks = marks_[Index(row, col)];
  // Put and Fill leave old entries in the map, so the first mark on a cell drops what an earlier
  // character left there.
  if (cell.part != Cell::Marked) marks.clear();
  cell.part = Cell::Marked;
  marks += mark;
}

std::u32string Grid::Marks(int row, int col) const {
  if (!Inside(row, col) || At(row, col).part != Cell::Marked) return std::u32string();
  auto it = marks_.find(Index(row, col));
  return it == marks_.end() ? std::u32string() : it->second;
}

std::string Grid::CellsText(int row, int col, int n) const {
  std::string out;
  for (int c = col; c < col + n && c < cols_; ++c) {
    // A range that starts on the right half of a wide character leaves that character out.
    if (At(row, c).part == Cell::WideRight) continue;
    out += Utf8(At(row, c).ch);
    for (char32_t mark : Marks(row, c)) out += Utf8(mark);
  }
  return out;
}

}  // namespace look
