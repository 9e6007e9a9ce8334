// A grid of character cells in the 16 text-mode colours, and past them the
// look's own colours for the scene's kinds (colour_depth.h): what a frame
// shows.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace look {

struct Cell {
  char32_t ch = U' ';
  uint8_t fore = 7, back = 0;
  // What colour alone marks out, so that a terminal without colours can show
  // it too: reversed for the focus, the marked row of a focused list, the
  // selection and the active title bar; underlined for a mark that stays
  // where the focus is not.
  enum Standout : uint8_t { Plain, Underlined, Reversed };
  Standout standout = Plain;
  // The right half of the wide character in the cell before, or a cell
  // whose character has combining characters after it (the grid keeps them).
  enum Part : uint8_t { Whole, WideRight, Marked };
  Part part = Whole;
  // Eight bytes, every one of them set: cells copy and compare cheaply.
  bool operator==(const Cell& o) const {
    return ch == o.ch && fore == o.fore && back == o.back && standout == o.standout && part == o.part;
  }
};
static_assert(sizeof(Cell) == 8, "a cell is eight bytes with no padding");

// The cells of a frame drawn again: in each row one run of columns, from
// its first to before its last. A run that covers more than was asked for
// costs a few cells drawn again, never a wrong one.
class Damage {
 public:
  Damage(int cols = 0, int rows = 0) : cols_(cols), runs_(static_cast<size_t>(rows > 0 ? rows : 0)) {}
  int Rows() const { return static_cast<int>(runs_.size()); }
  // A rectangle, clipped to the frame.
  void Add(int row, int col, int height, int width);
  void AddAll() { Add(0, 0, Rows(), cols_); }
  bool Empty() const;
  // Whether any cell of the rectangle is among them.
  bool Meets(int row, int col, int height, int width) const;
  bool Holds(int row, int col) const {
    const Run& run = runs_[static_cast<size_t>(row)];
    return col >= run.from && col < run.to;
  }
  int From(int row) const { return runs_[static_cast<size_t>(row)].from; }
  int To(int row) const { return runs_[static_cast<size_t>(row)].to; }

 private:
  struct Run {
    int from = 0, to = 0;
  };
  int cols_;
  std::vector<Run> runs_;
};

struct Cursor {
  bool visible = false;
  int row = 0, col = 0;
};

class Grid {
 public:
  Grid(int cols, int rows);
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

  // Drawing is clipped to the grid, and while a clip is set, to its cells:
  // what is drawn again of a frame goes only where it changed.
  void ClipTo(const Damage* clip) { clip_ = clip; }
  bool Clipped() const { return clip_ != nullptr; }
  bool Drawable(int row, int col) const { return Inside(row, col) && (!clip_ || clip_->Holds(row, col)); }
  // Whether drawing in the rectangle would change any cell.
  bool Meets(int row, int col, int height, int width) const {
    return !clip_ || clip_->Meets(row, col, height, width);
  }
  void Put(int row, int col, char32_t ch, int fore, int back) {
    if (!Drawable(row, col)) return;
    cells_[Index(row, col)] = Cell{ch, static_cast<uint8_t>(fore & 31), static_cast<uint8_t>(back & 15), Cell::Plain};
  }
  void Put(int row, int col, const Cell& cell) {
    if (Drawable(row, col)) cells_[Index(row, col)] = cell;
  }
  // The cell of another grid, its combining characters with it.
  void CopyCell(const Grid& from, int row, int col);
  // A character two cells wide: it takes the cell after col too.
  void PutWide(int row, int col, char32_t ch, int fore, int back);
  // A combining character on the character of a cell.
  void AddMark(int row, int col, char32_t mark);
  // The combining characters on a cell's character.
  std::u32string Marks(int row, int col) const;
  void Fill(int row, int col, int height, int width, int fore, int back);
  // Marks the cells of a rectangle as standing out.
  void Standout(int row, int col, int height, int width, Cell::Standout how = Cell::Reversed);
  // Puts the characters of utf8 from col on, at most maxCells of them; bytes
  // that are no valid UTF-8 and control characters show as a stand-in.
  void Text(int row, int col, std::string_view utf8, int fore, int back, int maxCells);
  // The characters of n cells of a row, UTF-8 encoded, as a terminal shows
  // them: a wide character once, combining characters after their base.
  std::string CellsText(int row, int col, int n) const;
  std::string RowText(int row) const { return CellsText(row, 0, cols_); }

  Cursor cursor;

 private:
  size_t Index(int row, int col) const { return static_cast<size_t>(row) * cols_ + col; }
  int cols_, rows_;
  const Damage* clip_ = nullptr;
  std::vector<Cell> cells_;
  std::map<size_t, std::u32string> marks_;  // by cell index, for Marked cells
};

constexpr char32_t kStandIn = U'\uFFFD';

// The characters that a UTF-8 text shows as, one per cell.
std::u32string ShownChars(std::string_view utf8);
// How many cells the first n bytes of a text take.
int CellsOf(std::string_view utf8);

// The character shown for the text at byte i and the bytes it takes.
char32_t ShownCharAt(std::string_view utf8, size_t i, size_t& length);

std::string Utf8(char32_t ch);

}  // namespace look
