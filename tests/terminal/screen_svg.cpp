// Starts a command in tmux at 80x25 and writes what the screen then shows,
// cell by cell in its colours, as an SVG picture on standard output:
//   screen_svg WORKDIR TEXT COMMAND
// TEXT is what the screen must show before it is taken. scripts/screenshot
// makes docs/panel.svg with it.
#include <cstdio>
#include <exception>
#include <string>

#include "tmux_session.h"

namespace {

constexpr int kCellWidth = 9, kCellHeight = 18;

std::string Hex(int red, int green, int blue) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF);
  return buf;
}

// xterm's default palette, as tmux shows it.
std::string PaletteColour(int index) {
  static const char* const kBase[16] = {
      "#000000", "#cd0000", "#00cd00", "#cdcd00", "#0000ee", "#cd00cd", "#00cdcd", "#e5e5e5",
      "#7f7f7f", "#ff0000", "#00ff00", "#ffff00", "#5c5cff", "#ff00ff", "#00ffff", "#ffffff"};
  if (index < 16) return kBase[index];
  if (index >= 232) {
    int level = 8 + (index - 232) * 10;
    return Hex(level, level, level);
  }
  auto level = [](int v) { return v ? 55 + v * 40 : 0; };
  int cube = index - 16;
  return Hex(level(cube / 36), level(cube / 6 % 6), level(cube % 6));
}

std::string Colour(int colour, bool foreground) {
  if (colour == term::kDefaultColour) return foreground ? "#e5e5e5" : "#000000";
  if (colour & term::kRgbColour) return Hex(colour >> 16, colour >> 8, colour);
  return PaletteColour(colour);
}

std::string Escaped(const std::string& ch) {
  if (ch == "&") return "&amp;";
  if (ch == "<") return "&lt;";
  if (ch == ">") return "&gt;";
  return ch;
}

// One rectangle per run of a background colour on a row, and each character
// in a text of its own at its cell, grouped by colour: a list of x values in
// one text would keep the columns too, but not every SVG renderer takes it.
void WriteSvg(const std::vector<std::vector<term::Cell>>& cells) {
  int rows = static_cast<int>(cells.size()), cols = rows ? static_cast<int>(cells[0].size()) : 0;
  std::printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
              "font-family=\"DejaVu Sans Mono, monospace\" font-size=\"15\" xml:space=\"preserve\">\n",
              cols * kCellWidth, rows * kCellHeight);
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> ink(cols), paper(cols);
    for (int c = 0; c < cols; ++c) {
      const term::Cell& cell = cells[r][c];
      // tmux keeps bold apart from the colour; a terminal shows it bright.
      int fg = cell.bold && cell.fg >= 0 && cell.fg < 8 ? cell.fg + 8 : cell.fg;
      ink[c] = Colour(fg, true);
      paper[c] = Colour(cell.bg, false);
      if (cell.reverse) std::swap(ink[c], paper[c]);
    }
    int y = r * kCellHeight;
    for (int c = 0, end; c < cols; c = end) {
      for (end = c + 1; end < cols && paper[end] == paper[c];) ++end;
      std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", c * kCellWidth,
                  y, (end - c) * kCellWidth, kCellHeight, paper[c].c_str());
    }
    auto shown = [&](int c) { return !cells[r][c].ch.empty() && cells[r][c].ch != " "; };
    for (int c = 0, end; c < cols; c = end) {
      if (!shown(c)) {
        end = c + 1;
        continue;
      }
      std::printf("<g fill=\"%s\">", ink[c].c_str());
      for (end = c; end < cols && (!shown(end) || ink[end] == ink[c]); ++end)
        if (shown(end))
          std::printf("<text x=\"%d\" y=\"%d\">%s</text>", end * kCellWidth, y + kCellHeight - 5,
                      Escaped(cells[r][end].ch).c_str());
      std::printf("</g>\n");
    }
  }
  std::printf("</svg>\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: screen_svg WORKDIR TEXT COMMAND\n");
    return 2;
  }
  try {
    term::TmuxSession session(argv[3], argv[1]);
    if (!session.WaitForText(argv[2])) {
      std::fprintf(stderr, "screen_svg: the screen never showed '%s':\n%s", argv[2],
                   session.Dump().c_str());
      return 1;
    }
    WriteSvg(session.Cells());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screen_svg: %s\n", e.what());
    return 1;
  }
  return 0;
}
