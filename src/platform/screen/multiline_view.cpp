#include "platform/screen/multiline_view.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/forms/frontend.h"
#include "platform/forms/text_brackets.h"
#include "platform/screen/colour_depth.h"
#include "platform/screen/dispatch.h"
#include "platform/screen/draw.h"
#include "platform/screen/kind_look.h"

namespace look {

namespace {

using plat::MultiLineText;

constexpr int kWheelLines = 3;

// The view that the next act starts from is the one the user sees.
void Settle(plat::Control& box) { box.Lines().view = ShownView(box); }

void ScrollView(plat::Control& box, int lines, int cells) {
  Settle(box);
  MultiLineText::View& v = box.Lines().view;
  v.topLine = std::clamp(v.topLine + lines, 0, MaxTopLine(box));
  v.leftCell = std::clamp(v.leftCell + cells, 0, MaxLeftCell(box));
}

// One character in the cells [cell, cell + width) of its line, clipped to
// the view: a tab as blanks, a wide character whole or as a blank where the
// view cuts it, combining characters on their base.
void DrawChar(Grid& grid, const MultiLineText& t, size_t pos, int cell, int width, int row,
              const Rect& area, int left, int fore, int back) {
  int col = area.col + cell - left;
  bool whole = cell >= left && cell + width <= left + area.width;
  // The character's bytes from 0, its combining ones with it.
  size_t end = t.NextChar(pos);
  std::string_view text = t.Range(pos, end);
  if (text[0] == '\t' || (width == 2 && !whole)) {
    for (int k = 0; k < width; ++k)
      if (col + k >= area.col && col + k < area.col + area.width) grid.Put(row, col + k, U' ', fore, back);
    return;
  }
  size_t length;
  char32_t ch = width == 2 ? 0 : ShownCharAt(text, 0, length);
  if (width == 2) {
    length = plat::Utf8SequenceLength(text, 0);
    grid.PutWide(row, col, plat::DecodeUtf8(text, 0, length), fore, back);
  } else {
    grid.Put(row, col, ch, fore, back);
    if (ch == kStandIn) return;  // marks on a stand-in would mean nothing
  }
  for (size_t at = length; at < text.size(); at += length) {
    length = plat::Utf8SequenceLength(text, at);
    grid.AddMark(row, col, plat::DecodeUtf8(text, at, length));
  }
}

// The scene language's kinds in colours of their own, which each depth
// shows as it best can (colour_depth.*).
int SceneFore(plat::SceneKind kind, int plain) {
  return kind == plat::SceneKind::Text ? plain : SceneColour(kind);
}

// A bracket and its mate stand black on cyan, one without a mate white on
// red; without colours the first is underlined, the second reversed.
struct BracketLook {
  int fore, back;
  Cell::Standout standout;
};
constexpr BracketLook kMatchedBracket{0, 3, Cell::Underlined}, kUnmatchedBracket{15, 4, Cell::Reversed};

struct RowMarks {
  static constexpr size_t kNone = std::string::npos;
  size_t selStart, selEnd;
  size_t bracket = kNone, mate = kNone;  // the one beside the caret, and its mate
  const BracketLook* BracketAt(size_t pos) const {
    if (pos == bracket) return mate == kNone ? &kUnmatchedBracket : &kMatchedBracket;
    return pos == mate && mate != kNone ? &kMatchedBracket : nullptr;
  }
};

// One row of text from the first cell shown, in the colours of its kinds;
// the selected cells marked, and the line end as one marked blank when the
// selection takes it.
void DrawRow(Grid& grid, const plat::Control& box, int line, int row, const Rect& area, int left,
             const RowMarks& marks, std::vector<plat::SceneKind>& kinds) {
  const MultiLineText& t = box.Lines();
  size_t selStart = marks.selStart, selEnd = marks.selEnd;
  int fore = ControlFore(box.spec()), back = ControlBack(box.spec());
  size_t pos = t.LineStart(line), end = t.LineEnd(line);
  t.LineKinds(line, kinds);
  int cell = 0;
  for (; pos < end && cell < left + area.width; pos = t.NextChar(pos)) {
    int width = t.CellsAt(pos, cell);
    if (cell + width > left) {
      bool selected = pos >= selStart && pos < selEnd;
      const BracketLook* bracket = marks.BracketAt(pos);
      int charFore = SceneFore(kinds[pos - t.LineStart(line)], fore), charBack = back;
      if (bracket) charFore = bracket->fore, charBack = bracket->back;
      if (selected) charFore = kSelectionFore, charBack = kSelectionBack;
      DrawChar(grid, t, pos, cell, width, row, area, left, charFore, charBack);
      // Only the cells in view: a tab or a wide character that the view
      // cuts must not mark the scroll bar or the frames beside it.
      int from = std::max(cell, left), to = std::min(cell + width, left + area.width);
      if (selected) grid.Standout(row, area.col + from - left, 1, to - from);
      else if (bracket) grid.Standout(row, area.col + from - left, 1, to - from, bracket->standout);
    }
    cell += width;
  }
  int col = area.col + cell - left;
  bool breakSelected = line + 1 < t.LineCount() && end >= selStart && end < selEnd;
  if (pos == end && breakSelected && col >= area.col && col < area.col + area.width) {
    grid.Put(row, col, U' ', kSelectionFore, kSelectionBack);
    grid.Standout(row, col, 1, 1);
  }
}

void ScrollBarPress(plat::Control& box, const Input& in) {
  MultiLineRects p = MultiLineParts(box);
  const MultiLineText::View v = ShownView(box);
  if (p.vbar.Contains(in.row, in.col)) {
    int thumb = ThumbFor(v.topLine, 0, MaxTopLine(box), p.vbar.height - 2);
    switch (BarPartAt(in.row - p.vbar.row, p.vbar.height, thumb)) {
      case BarPart::Back: return ScrollView(box, -1, 0);
      case BarPart::PageBack: return ScrollView(box, -p.text.height, 0);
      case BarPart::PageForward: return ScrollView(box, p.text.height, 0);
      case BarPart::Forward: return ScrollView(box, 1, 0);
      case BarPart::Thumb: box.Lines().drag = MultiLineText::Drag::VerticalThumb; return;
    }
  }
  if (p.hbar.Contains(in.row, in.col)) {
    int thumb = ThumbFor(v.leftCell, 0, MaxLeftCell(box), p.hbar.width - 2);
    switch (BarPartAt(in.col - p.hbar.col, p.hbar.width, thumb)) {
      case BarPart::Back: return ScrollView(box, 0, -1);
      case BarPart::PageBack: return ScrollView(box, 0, -p.text.width);
      case BarPart::PageForward: return ScrollView(box, 0, p.text.width);
      case BarPart::Forward: return ScrollView(box, 0, 1);
      case BarPart::Thumb: box.Lines().drag = MultiLineText::Drag::HorizontalThumb; return;
    }
  }
}

// A dragged thumb follows the pointer along its track.
void DragThumb(plat::Control& box, const Input& in) {
  MultiLineRects p = MultiLineParts(box);
  MultiLineText::View& v = box.Lines().view;
  if (box.Lines().drag == MultiLineText::Drag::VerticalThumb)
    v.topLine = ValueAtThumb(in.row - p.vbar.row - 1, 0, MaxTopLine(box), p.vbar.height - 2);
  else
    v.leftCell = ValueAtThumb(in.col - p.hbar.col - 1, 0, MaxLeftCell(box), p.hbar.width - 2);
}

// The text position under a cell; cells beyond the text give the nearest line.
size_t PosUnder(const plat::Control& box, int row, int col) {
  const MultiLineText& t = box.Lines();
  MultiLineText::View v = ShownView(box);
  Rect area = MultiLineParts(box).text;
  int line = std::clamp(v.topLine + std::clamp(row - area.row, -1, area.height), 0, t.LineCount() - 1);
  int cell = std::max(0, v.leftCell + std::clamp(col - area.col, -1, area.width));
  return t.PosAt(line, cell);
}

// PgUp and PgDn: the view moves as far as the caret, so the caret keeps its
// row; a caret out of view moves alone and the view follows it.
void Page(plat::Control& box, int lines, bool extend) {
  Settle(box);
  MultiLineText& t = box.Lines();
  int before = t.LineOf(t.Caret());
  bool inView = before >= t.view.topLine && before < t.view.topLine + MultiLineParts(box).text.height;
  t.Lines(lines, extend);
  if (inView)
    t.view.topLine = std::clamp(t.view.topLine + t.LineOf(t.Caret()) - before, 0, MaxTopLine(box));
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
  return std::max(0, box.Lines().WidestLine() + 1 - MultiLineParts(box).text.width);
}

MultiLineText::View ShownView(const plat::Control& box) {
  const MultiLineText& t = box.Lines();
  MultiLineText::View v = t.view;
  Rect area = MultiLineParts(box).text;
  if (v.followCaret) {
    v.followCaret = false;
    int line = t.LineOf(t.Caret()), cell = t.CellOf(t.Caret());
    v.topLine = std::clamp(v.topLine, std::max(0, line - area.height + 1), line);
    // Out on the left the view goes back far enough to show what leads to
    // the caret, and to the line's start where the caret is near it.
    if (cell < v.leftCell) v.leftCell = cell < area.width ? 0 : cell - area.width / 2;
    if (cell >= v.leftCell + area.width) v.leftCell = cell - area.width + 1;
  }
  v.topLine = std::clamp(v.topLine, 0, MaxTopLine(box));
  v.leftCell = std::clamp(v.leftCell, 0, MaxLeftCell(box));
  return v;
}

namespace {

void DrawMultiLine(Grid& grid, const plat::Control& box, bool focused) {
  const plat::ControlSpec& s = box.spec();
  Rect r = ControlRect(box);
  grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
  if (focused) DrawFocusFrame(grid, r, ControlBack(s));
  else DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
  const MultiLineText& t = box.Lines();
  MultiLineText::View v = ShownView(box);
  MultiLineRects p = MultiLineParts(box);
  // The bracket marks go with the caret, so only where it shows.
  RowMarks marks{t.SelStart(), t.SelStart() + t.SelLength()};
  if (focused)
    if (std::optional<plat::BracketPair> pair = plat::BracketBesideCaret(t)) {
      marks.bracket = pair->at;
      marks.mate = pair->mate.value_or(RowMarks::kNone);
    }
  std::vector<plat::SceneKind> kinds;
  for (int k = 0; k < p.text.height && v.topLine + k < t.LineCount(); ++k)
    DrawRow(grid, box, v.topLine + k, p.text.row + k, p.text, v.leftCell, marks, kinds);
  DrawBar(grid, p.vbar, true, ThumbFor(v.topLine, 0, MaxTopLine(box), p.vbar.height - 2));
  DrawBar(grid, p.hbar, false, ThumbFor(v.leftCell, 0, MaxLeftCell(box), p.hbar.width - 2));
  int row = t.LineOf(t.Caret()) - v.topLine, col = t.CellOf(t.Caret()) - v.leftCell;
  if (focused && row >= 0 && row < p.text.height && col >= 0 && col < p.text.width)
    grid.cursor = {true, p.text.row + row, p.text.col + col};
}

bool MultiLineKey(plat::Control& box, const Input& in) {
  MultiLineText& t = box.Lines();
  int page = MultiLineParts(box).text.height;
  switch (in.key) {
    case Key::Char: box.Type(in.text); return true;
    case Key::Enter: box.Type(t.NewLine()); return true;
    case Key::Backspace: t.Backspace(); return true;
    case Key::Delete: t.DeleteForward(); return true;
    case Key::Left: in.ctrl ? t.WordLeft(in.shift) : t.Left(in.shift); return true;
    case Key::Right: in.ctrl ? t.WordRight(in.shift) : t.Right(in.shift); return true;
    case Key::Up: t.Lines(-1, in.shift); return true;
    case Key::Down: t.Lines(1, in.shift); return true;
    case Key::PageUp: Page(box, -page, in.shift); return true;
    case Key::PageDown: Page(box, page, in.shift); return true;
    case Key::Home: in.ctrl ? t.TextStart(in.shift) : t.Home(in.shift); return true;
    case Key::End: in.ctrl ? t.TextEnd(in.shift) : t.End(in.shift); return true;
    case Key::Suspend: if (!t.Undo()) plat::Beep(); return true;
    case Key::Redo: if (!t.Redo()) plat::Beep(); return true;
    default: return false;
  }
}

void MultiLineMouse(plat::Control& box, const Input& in) {
  MultiLineText& t = box.Lines();
  Settle(box);
  switch (in.mouse) {
    case Mouse::Press:
    case Mouse::DoubleClick:
      t.drag = MultiLineText::Drag::None;
      if (!MultiLineParts(box).text.Contains(in.row, in.col)) return ScrollBarPress(box, in);
      t.MoveCaret(PosUnder(box, in.row, in.col), in.shift);
      t.drag = MultiLineText::Drag::Text;
      return;
    case Mouse::Drag:
    case Mouse::Release:
      if (t.drag == MultiLineText::Drag::Text) t.MoveCaret(PosUnder(box, in.row, in.col), true);
      else if (t.drag != MultiLineText::Drag::None) DragThumb(box, in);
      if (in.mouse == Mouse::Release) t.drag = MultiLineText::Drag::None;
      return;
    case Mouse::WheelUp: return ScrollView(box, -kWheelLines, 0);
    case Mouse::WheelDown: return ScrollView(box, kWheelLines, 0);
  }
}

// The keys that change a text; a locked one takes only the others, and
// these leave its form as Esc does.
bool Edits(const Input& in) {
  return in.key == Key::Char || in.key == Key::Enter || in.key == Key::Backspace || in.key == Key::Delete;
}

class MultiLineTextBoxKind final : public KindLook {
 public:
  void Draw(Grid& grid, const plat::Control& box, bool focused) const override {
    DrawMultiLine(grid, box, focused);
  }
  void Key(plat::Control& box, const Input& in) const override {
    if (!(box.spec().options.locked && Edits(in))) MultiLineKey(box, in);
    else PressCancel(box.form());
  }
  void Press(plat::Control& box, const Input& in) const override { MultiLineMouse(box, in); }
  void Pointer(plat::Control& box, const Input& in) const override { MultiLineMouse(box, in); }
  // A paste too long is refused whole, in a box, as the editor's PASTE is
  // and as a one-line box refuses it.
  void Paste(plat::Control& box, const std::string& pasted) const override {
    std::string text = box.Lines().WithOwnLineEnds(pasted);
    if (!box.spec().options.locked && !box.Lines().Fits(text.size()))
      return plat::Warning(plat::PasteRefusal(plat::kMultiLineTextLimit));
    box.Type(text);
  }
  bool TakesBursts() const override { return true; }
  bool Selecting(const plat::Control& box) const override {
    return box.Lines().drag != MultiLineText::Drag::None;
  }
};

}  // namespace

const KindLook& MultiLineTextBoxLook() { static const MultiLineTextBoxKind look; return look; }

}  // namespace look
