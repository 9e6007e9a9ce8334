#include "platform/terminal/screen_painter.h"

#include <curses.h>

#include "platform/screen/palette.h"
#include "platform/terminal/locale_text.h"

namespace terminal {

namespace {

// The terminal's colour for the text-mode colour n: with 16 or 8 its own
// ANSI colour, else the true colour, in the nearest of xterm's fixed 256 or
// as it is.
int TerminalColour(int n, look::Depth depth) {
  look::Rgb rgb = look::TextModeRgb(n);
  switch (depth) {
    case look::Depth::Direct: {
      // The direct entries send a value below 8 as the palette's ANSI
      // colour: black goes as the nearest value past them, (0,1,0).
      int value = rgb.r << 16 | rgb.g << 8 | rgb.b;
      return value < 8 ? 1 << 8 : value;
    }
    case look::Depth::Palette256: return look::Nearest256(rgb);
    default: return look::AnsiNumber(n);
  }
}

// The line-drawing characters of the look in the terminal's own line-drawing
// set, for locales without them; 0 for any other character.
chtype LineDrawing(char32_t ch) {
  // The ACS_ names read a table that curses fills when it starts, so they cannot sit in a constant
  // array.
  switch (ch) {
    case U'─': case U'═': return ACS_HLINE;
    case U'│': case U'║': return ACS_VLINE;
    case U'┌': case U'╔': return ACS_ULCORNER;
    case U'┐': case U'╗': return ACS_URCORNER;
    case U'└': case U'╚': return ACS_LLCORNER;
    case U'┘': case U'╝': return ACS_LRCORNER;
    case U'▲': return ACS_UARROW;
    case U'▼': return ACS_DARROW;
    case U'◄': return ACS_LARROW;
    case U'►': return ACS_RARROW;
    case U'░': return ACS_CKBOARD;
    case U'█': return ACS_BLOCK;
    case U'•': return ACS_BULLET;
    default: return 0;
  }
}

}  // namespace

int ScreenPainter::PairFor(const look::ShownLook& look) {
  if (depth_ == look::Depth::None) return 0;
  // One pair for each of the depth's colours on each: 64 with 8 colours,
  // as many as the 8-colour entries have.
  int colours = depth_ == look::Depth::Eight ? 8 : 16;
  int pair = look.fore * colours + look.back + 1;
  if (pair >= COLOR_PAIRS || pair >= static_cast<int>(pairsMade_.size())) return 0;
  if (!pairsMade_[static_cast<size_t>(pair)]) {
    init_extended_pair(pair, TerminalColour(look.fore, depth_), TerminalColour(look.back, depth_));
    pairsMade_[static_cast<size_t>(pair)] = true;
  }
  return pair;
}

void ScreenPainter::ShowCursor(bool show) {
  if (show == cursorShown_) return;
  curs_set(show ? 1 : 0);
  cursorShown_ = show;
}

void ScreenPainter::Paint(const look::Grid& grid, const look::Damage& changed, bool whole) {
  whole = whole || wholeNext_;
  wholeNext_ = false;
  if (whole) clearok(stdscr, TRUE);
  // Damage counted for another number of rows cannot be matched to this grid, so it counts as no
  // damage known.
  bool fresh = whole || shown_.Cols() != grid.Cols() || shown_.Rows() != grid.Rows() ||
               changed.Rows() != grid.Rows();
  if (fresh) shown_ = look::Grid(grid.Cols(), grid.Rows());
  for (int r = 0; r < grid.Rows(); ++r) {
    int from = fresh ? 0 : changed.From(r), to = fresh ? grid.Cols() : changed.To(r);
    for (int c = from; c < to; ++c) {
      look::Cell cell = grid.At(r, c);
      // With colours, standing out is colour alone: nothing more to send.
      if (depth_ != look::Depth::None) cell.standout = look::Cell::Plain;
      bool marked = cell.part == look::Cell::Marked;
      std::u32string marks = marked ? grid.Marks(r, c) : std::u32string();
      if (!fresh && cell == shown_.At(r, c) && (!marked || marks == shown_.Marks(r, c))) continue;
      shown_.CopyCell(grid, r, c);
      // Stored with standout already cleared, as the comparison above sees it; otherwise such a
      // cell would differ on every paint.
      shown_.Put(r, c, cell);
      // The wide character to the left covers this cell, where the locale
      // can write it.
      if (cell.part == look::Cell::WideRight && utf8_) continue;
      look::ShownLook shown = look::InDepth(cell, depth_);
      attr_t attr = A_NORMAL;
      if (shown.bold) attr |= A_BOLD;
      if (shown.reverse) attr |= A_REVERSE;
      if (shown.underline) attr |= A_UNDERLINE;
      short pair = static_cast<short>(PairFor(shown));
      wchar_t wch[CCHARW_MAX + 1] = {};
      // An ACS_ value holds character and attributes in one, but setcchar takes them apart.
      if (chtype line = utf8_ ? 0 : LineDrawing(cell.ch)) {
        wch[0] = static_cast<wchar_t>(line & A_CHARTEXT);
        attr |= line & A_ATTRIBUTES;
      } else if (utf8_) {
        wch[0] = static_cast<wchar_t>(cell.ch);
        // The base character and its marks fill at most CCHARW_MAX places, so the last element
        // stays the terminating zero; further marks are dropped.
        for (size_t k = 0; k < marks.size() && k + 1 < CCHARW_MAX; ++k)
          wch[k + 1] = static_cast<wchar_t>(marks[k]);
      } else {
        wch[0] = InLocale(cell.ch);
      }
      cchar_t cc;
      setcchar(&cc, wch, attr, pair, nullptr);
      mvwadd_wch(stdscr, r, c, &cc);
    }
  }
  // Adding cells moves the curses cursor, so it is placed after the loop.
  if (grid.cursor.visible) wmove(stdscr, grid.cursor.row, grid.cursor.col);
  ShowCursor(grid.cursor.visible);
  wnoutrefresh(stdscr);
  doupdate();
}

void ScreenPainter::PaintLine(const std::string& text) {
  werase(stdscr);
  shown_ = look::Grid(0, 0);
  mvwaddnstr(stdscr, 0, 0, text.c_str(), COLS);
  HideCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

// Curses' own record of the screen is wrong here too, so emptying shown_ is not enough: wholeNext_
// makes Paint call clearok.
void ScreenPainter::Forget() {
  shown_ = look::Grid(0, 0);
  wholeNext_ = true;
}

}  // namespace terminal
