#include "platform/screen/grid.h"

#include <algorithm>
#include <cwchar>

#include "platform/text.h"

namespace look {

Grid::Grid(int cols, int rows)
    : cols_(cols > 0 ? cols : 0), rows_(rows > 0 ? rows : 0),
      cells_(static_cast<size_t>(cols_) * rows_) {}

void Grid::Fill(int row, int col, int height, int width, int fore, int back) {
  int top = std::max(row, 0), bottom = std::min(row + height, rows_);
  int left = std::max(col, 0), right = std::min(col + width, cols_);
  if (left >= right) return;
  const Cell blank{U' ', static_cast<uint8_t>(fore & 15), static_cast<uint8_t>(back & 15)};
  for (int r = top; r < bottom; ++r)
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(Index(r, left)),
              cells_.begin() + static_cast<std::ptrdiff_t>(Index(r, right)), blank);
}

void Grid::Standout(int row, int col, int height, int width) {
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c)
      if (Inside(r, c)) cells_[Index(r, c)].standout = true;
}

namespace {
char32_t Decode(std::string_view s, size_t i, size_t len) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (len == 1) return c;
  char32_t cp = c & (0x3F >> (len - 1));
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// A character that takes exactly one cell, or the stand-in.
char32_t OneCell(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return kStandIn;
  if (cp < 0x7F) return cp;
  int w = wcwidth(static_cast<wchar_t>(cp));
  return w == 1 ? cp : kStandIn;
}
}  // namespace

char32_t ShownCharAt(std::string_view utf8, size_t i, size_t& length) {
  unsigned char c = static_cast<unsigned char>(utf8[i]);
  if (c >= 0x20 && c < 0x7F) {
    length = 1;
    return c;
  }
  length = plat::Utf8SequenceLength(utf8, i);
  if (length == 0) {
    length = 1;
    return kStandIn;
  }
  return OneCell(Decode(utf8, i, length));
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
  for (size_t i = 0; i < utf8.size() && maxCells > 0; i += len, ++col, --maxCells)
    Put(row, col, ShownCharAt(utf8, i, len), fore, back);
}

std::string Utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::string Grid::RowText(int row) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) out += Utf8(At(row, c).ch);
  return out;
}

}  // namespace look
