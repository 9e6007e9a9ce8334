/*
 * Draws a one-line field and finds the text position under a column of it. Both functions ask
 * ViewStartFor with the same text, caret and width, so a click is measured from the character that
 * the drawing put in the first cell.
 */
#include "platform/screen/line_field.h"

#include <algorithm>

#include "platform/files/text.h"
#include "platform/screen/draw.h"

namespace look {

void DrawLineField(Grid& grid, const Rect& r, const plat::LineEdit& line, int fore, int back,
                   bool focused) {
  std::string_view text = line.Text();
  size_t caret = line.Caret();
  size_t start = plat::ViewStartFor(text, line.ViewStart(), caret, r.width);
  grid.Fill(r.row, r.col, 1, r.width, fore, back);
  grid.Text(r.row, r.col, text.substr(start), fore, back, r.width);
  // Positions are byte offsets, while columns count cells, hence CellsOf below. A selection that
  // begins left of the view is cut to the view start.
  size_t from = std::max(start, line.SelStart()), to = line.SelStart() + line.SelLength();
  // As in most toolkits the selection shows only where the typing goes, so
  // that the focus is the one thing that stands out.
  if (focused && from < to) {
    int at = CellsOf(text.substr(start, from - start));
    // Cut at the right edge: in a field 10 wide, a selection of 5 cells starting at cell 7 marks
    // only 3.
    int cells = std::min(CellsOf(text.substr(from, to - from)), r.width - at);
    if (cells > 0) {
      grid.Text(r.row, r.col + at, text.substr(from, to - from), kSelectionFore, kSelectionBack, cells);
      grid.Standout(r.row, r.col + at, 1, cells);
    }
  }
  if (focused) grid.cursor = {true, r.row, r.col + CellsOf(text.substr(start, caret - start))};
}

size_t CaretAtColumn(const plat::LineEdit& line, const Rect& r, int col) {
  const std::string& text = line.Text();
  size_t pos = plat::ViewStartFor(text, line.ViewStart(), line.Caret(), r.width);
  // A column at or before the field's first gives the view start; one beyond the text gives its
  // end.
  for (int cell = r.col; cell < col && pos < text.size(); ++cell) pos = plat::NextCharEnd(text, pos);
  return pos;
}

}  // namespace look
