// A picture for the whole screen, such as a rendered image: cells that the
// terminal writes in colours of its own kind, or a terminal graphics image,
// with a line of text under it. The terminal tells what it can show.
#pragma once
#include <string>
#include <vector>

namespace plat {

enum class ColourDepth { None, Eight, Sixteen, Indexed256, Direct };
enum class Graphics { None, Sixel, Kitty };

struct TerminalKind {
  ColourDepth depth = ColourDepth::Indexed256;
  Graphics graphics = Graphics::None;
  bool utf8 = true;
  int cellWidth = 10, cellHeight = 20;  // in pixels, as the terminal reports them
};

struct PictureCell {
  char32_t ch = U' ';
  // A colour index, or 0xRRGGBB with direct colour; -1 the terminal's own.
  int fore = -1, back = -1;
  bool operator==(const PictureCell& o) const { return ch == o.ch && fore == o.fore && back == o.back; }
};

struct Picture {
  int top = 0, left = 0;  // the screen cell of its top left corner
  int cols = 0, rows = 0;
  std::vector<PictureCell> cells;  // row by row
  std::string graphics;            // drawn at the top left in place of the cells
  std::string caption;             // the line under the picture
  const PictureCell& At(int row, int col) const { return cells[static_cast<size_t>(row * cols + col)]; }
};

// The pictures shown one at a time, each made for a screen of cols x rows
// whose last row its caption takes.
class PictureShow {
 public:
  virtual ~PictureShow() = default;
  virtual int Count() const = 0;
  virtual Picture Draw(int index, int cols, int rows, const TerminalKind& kind) = 0;
  // F1: a box of the show's keys; the show goes on after it.
  virtual void Help() = 0;
};

}  // namespace plat
