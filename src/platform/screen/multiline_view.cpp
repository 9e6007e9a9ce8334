#include "platform/screen/multiline_view.h"

#include <algorithm>

#include "platform/screen/draw.h"

namespace look {

namespace {

constexpr int kSelectFore = 15, kSelectBack = 1;
constexpr int kWheelLines = 3;


void ScrollView(const plat::Control& box, int lines, int cells) {
  const plat::MultiLineText& t = box.Lines();
  t.topLine = std::clamp(t.topLine + lines, 0, MaxTopLine(box));
  t.leftCell = std::clamp(t.leftCell + cells, 0, MaxLeftCell(box));
}

// One row of text from the first cell shown; the selected cells marked, and
// the line end as one marked blank when the selection takes it.
void DrawRow(Grid& grid, const plat::Control& box, int line, int row, const Rect& area) {
  const plat::MultiLineText& t = box.Lines();
  const std::string& text = t.Text();
  size_t selStart = t.SelStart(), selEnd = selStart + t.SelLength();
  int reached;
  size_t pos = t.PosAt(line, t.leftCell, &reached), end = t.LineEnd(line);
  if (reached < t.leftCell) return;
  int fore = ControlFore(box.spec()), back = ControlBack(box.spec());
  int col = area.col;
  for (; col < area.col + area.width && pos < end; ++col) {
    size_t length;
    char32_t ch = ShownCharAt(text, pos, length);
    bool selected = pos >= selStart && pos < selEnd;
    grid.Put(row, col, ch, selected ? kSelectFore : fore, selected ? kSelectBack : back);
    if (selected) grid.Standout(row, col, 1, 1);
    pos += length;
  }
  bool breakSelected = line + 1 < t.LineCount() && end >= selStart && end < selEnd;
  if (pos == end && breakSelected && col < area.col + area.width) {
    grid.Put(row, col, U' ', kSelectFore, kSelectBack);
    grid.Standout(row, col, 1, 1);
  }
}

void ScrollBarPress(const plat::Control& box, const Input& in) {
  MultiLineRects p = MultiLineParts(box);
  if (p.vbar.Contains(in.row, in.col)) {
    int thumb = ThumbFor(box.Lines().topLine, 0, MaxTopLine(box), p.vbar.height - 2);
    switch (BarPartAt(in.row - p.vbar.row, p.vbar.height, thumb)) {
      case BarPart::Back: return ScrollView(box, -1, 0);
      case BarPart::PageBack: return ScrollView(box, -p.text.height, 0);
      case BarPart::PageForward: return ScrollView(box, p.text.height, 0);
      case BarPart::Forward: return ScrollView(box, 1, 0);
      case BarPart::Thumb: return;
    }
  }
  if (p.hbar.Contains(in.row, in.col)) {
    int thumb = ThumbFor(box.Lines().leftCell, 0, MaxLeftCell(box), p.hbar.width - 2);
    switch (BarPartAt(in.col - p.hbar.col, p.hbar.width, thumb)) {
      case BarPart::Back: return ScrollView(box, 0, -1);
      case BarPart::PageBack: return ScrollView(box, 0, -p.text.width);
      case BarPart::PageForward: return ScrollView(box, 0, p.text.width);
      case BarPart::Forward: return ScrollView(box, 0, 1);
      case BarPart::Thumb: return;
    }
  }
}

// The text position under a cell; cells beyond the text give the nearest line.
size_t PosUnder(const plat::Control& box, int row, int col) {
  const plat::MultiLineText& t = box.Lines();
  Rect area = MultiLineParts(box).text;
  int line = std::clamp(t.topLine + std::clamp(row - area.row, -1, area.height), 0, t.LineCount() - 1);
  int cell = std::max(0, t.leftCell + std::clamp(col - area.col, -1, area.width));
  return t.PosAt(line, cell);
}

}  // namespace

MultiLineRects MultiLineParts(const plat::Control& box) {
  Rect r = ControlRect(box);
  Rect inside{r.row + 1, r.col + 1, r.height - 2, r.width - 2};
  return {
      {inside.row, inside.col, inside.height - 1, inside.width - 1},
      {inside.row, inside.col + inside.width - 1, inside.height - 1, 1},
      {inside.row + inside.height - 1, inside.col, 1, inside.width - 1},
  };
}

int MaxTopLine(const plat::Control& box) {
  return std::max(0, box.Lines().LineCount() - MultiLineParts(box).text.height);
}

int MaxLeftCell(const plat::Control& box) {
  int longest = static_cast<int>(box.Lines().LongestLine());
  return std::max(0, longest + 1 - MultiLineParts(box).text.width);
}

void FollowCaret(const plat::Control& box) {
  const plat::MultiLineText& t = box.Lines();
  if (!t.followCaret) return;
  t.followCaret = false;
  Rect area = MultiLineParts(box).text;
  int line = t.LineOf(t.Caret()), cell = t.CellOf(t.Caret());
  t.topLine = std::clamp(t.topLine, std::max(0, line - area.height + 1), line);
  t.leftCell = std::clamp(t.leftCell, std::max(0, cell - area.width + 1), cell);
}

void DrawMultiLine(Grid& grid, const plat::Control& box, bool focused) {
  const plat::ControlSpec& s = box.spec();
  Rect r = ControlRect(box);
  grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
  DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
  FollowCaret(box);
  ScrollView(box, 0, 0);  // a shorter text may leave the view past its end
  const plat::MultiLineText& t = box.Lines();
  MultiLineRects p = MultiLineParts(box);
  for (int k = 0; k < p.text.height && t.topLine + k < t.LineCount(); ++k)
    DrawRow(grid, box, t.topLine + k, p.text.row + k, p.text);
  DrawBar(grid, p.vbar, true, ThumbFor(t.topLine, 0, MaxTopLine(box), p.vbar.height - 2));
  DrawBar(grid, p.hbar, false, ThumbFor(t.leftCell, 0, MaxLeftCell(box), p.hbar.width - 2));
  int row = t.LineOf(t.Caret()) - t.topLine, col = t.CellOf(t.Caret()) - t.leftCell;
  if (focused && row >= 0 && row < p.text.height && col >= 0 && col < p.text.width)
    grid.cursor = {true, p.text.row + row, p.text.col + col};
}

bool MultiLineKey(plat::Control& box, const Input& in) {
  plat::MultiLineText& t = box.Lines();
  int page = MultiLineParts(box).text.height;
  switch (in.key) {
    case Key::Char: box.Type(in.text); return true;
    case Key::Enter: box.Type("\r\n"); return true;
    case Key::Backspace: t.Backspace(); return true;
    case Key::Delete: t.DeleteForward(); return true;
    case Key::Left: t.Left(in.shift); return true;
    case Key::Right: t.Right(in.shift); return true;
    case Key::Up: t.Lines(-1, in.shift); return true;
    case Key::Down: t.Lines(1, in.shift); return true;
    case Key::PageUp: t.Lines(-page, in.shift); return true;
    case Key::PageDown: t.Lines(page, in.shift); return true;
    case Key::Home: t.Home(in.shift); return true;
    case Key::End: t.End(in.shift); return true;
    default: return false;
  }
}

void MultiLineMouse(plat::Control& box, const Input& in) {
  plat::MultiLineText& t = box.Lines();
  FollowCaret(box);  // the view as the user last saw it
  switch (in.mouse) {
    case Mouse::Press:
    case Mouse::DoubleClick:
      if (!MultiLineParts(box).text.Contains(in.row, in.col)) return ScrollBarPress(box, in);
      t.MoveCaret(PosUnder(box, in.row, in.col), in.shift);
      t.selecting = true;
      return;
    case Mouse::Drag:
    case Mouse::Release:
      if (!t.selecting) return;
      t.MoveCaret(PosUnder(box, in.row, in.col), true);
      t.selecting = in.mouse == Mouse::Drag;
      return;
    case Mouse::WheelUp: return ScrollView(box, -kWheelLines, 0);
    case Mouse::WheelDown: return ScrollView(box, kWheelLines, 0);
  }
}

}  // namespace look
