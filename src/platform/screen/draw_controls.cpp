#include <algorithm>

#include "platform/screen/draw.h"
#include "platform/screen/geometry.h"
#include "platform/screen/line_field.h"
#include "platform/screen/multiline_view.h"

namespace look {

namespace {

constexpr int kMarkFore = 15, kMarkBack = 1, kUnfocusedMarkBack = 8;
constexpr int kFieldBack = 15;

void DrawCaption(Grid& grid, int row, int col, int width, const std::string& text, plat::Align align,
                 int fore, int back) {
  int len = std::min(CellsOf(text), width);
  int at = align == plat::Align::Centre ? col + (width - CellsOf(text)) / 2 : col;
  if (at < col) at = col;
  grid.Text(row, at, text, fore, back, len);
}

void DrawEditLine(Grid& grid, const plat::Control& c, int fore, int back, bool focused) {
  DrawLineField(grid, EditRect(c), c.Line(), fore, back, focused);
}

void DrawLabel(Grid& grid, const plat::Control& c) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
  DrawCaption(grid, r.row, r.col, r.width, c.Caption(), s.options.align, ControlFore(s), ControlBack(s));
}

void DrawTextBox(Grid& grid, const plat::Control& c, bool focused) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
  if (s.options.bordered && focused) DrawFocusFrame(grid, r, ControlBack(s));
  else if (s.options.bordered) DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
  DrawEditLine(grid, c, ControlFore(s), ControlBack(s), focused);
}

// The focus shows in the caption row alone, which a Tab then changes on
// two buttons; white on black stands out from a face of any colour.
void DrawButton(Grid& grid, const plat::Control& c, bool focused) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  int fore = ControlFore(s), back = ControlBack(s);
  grid.Fill(r.row, r.col, r.height, r.width, fore, back);
  DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, fore, back);
  int row = r.row + r.height / 2;
  if (focused) {
    fore = kFocusFore;
    back = kFocusBack;
    grid.Fill(row, r.col + 1, 1, r.width - 2, fore, back);
  }
  DrawCaption(grid, row, r.col + 1, r.width - 2, c.Caption(), plat::Align::Centre, fore, back);
  if (focused) grid.Standout(row, r.col + 1, 1, r.width - 2);
}

// A check box or an option button: its mark, a blank and its caption.
void DrawToggle(Grid& grid, const plat::Control& c, bool focused, const char* mark) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  grid.Fill(r.row, r.col, 1, r.width, ControlFore(s), ControlBack(s));
  grid.Text(r.row, r.col, mark, ControlFore(s), ControlBack(s), r.width);
  if (!focused) return (void)grid.Text(r.row, r.col + 4, c.Caption(), ControlFore(s), ControlBack(s), r.width - 4);
  int cells = std::min(CellsOf(c.Caption()), r.width - 4);
  grid.Text(r.row, r.col + 4, c.Caption(), kFocusFore, kFocusBack, cells);
  grid.Standout(r.row, r.col + 4, 1, cells);
  grid.cursor = {true, r.row, r.col + 1};
}

// A list's rows; its marked row stands out more while the list has the focus.
void DrawListRows(Grid& grid, const Rect& rows, const plat::Control& c, bool focused) {
  const plat::ControlSpec& s = c.spec();
  DrawItemRows(grid, rows, c.Items(), ControlFore(s), ControlBack(s), kMarkFore,
               focused ? kMarkBack : kUnfocusedMarkBack, focused ? Cell::Reversed : Cell::Underlined);
}

void DrawFrame(Grid& grid, const plat::Control& c) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
  DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
  if (!c.Caption().empty()) grid.Text(r.row, r.col + 1, c.Caption(), ControlFore(s), ControlBack(s), r.width - 2);
}

// A directory or file list: its rows inside a border.
void DrawBorderedList(Grid& grid, const plat::Control& c, bool focused) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  if (focused) DrawFocusFrame(grid, r, ControlBack(s));
  else DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
  Rect rows = ListRect(c);
  DrawListRows(grid, rows, c, focused);
  const plat::ItemList& list = c.Items();
  int at = list.Marked() - list.Top();
  if (!focused) return;
  if (list.Marked() < 0) grid.cursor = {true, rows.row, rows.col};  // nothing marked yet
  else if (at >= 0 && at < rows.height) grid.cursor = {true, rows.row + at, rows.col};
}

void DrawCombo(Grid& grid, const plat::Control& c, bool focused) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  DrawEditLine(grid, c, ControlFore(s), ControlBack(s), focused);
  // The field's colours are the table's: the arrow shows the focus.
  grid.Put(r.row, r.col + r.width - 1, U'▼', 15, focused ? kMarkBack : 0);
  if (focused) grid.Standout(r.row, r.col + r.width - 1, 1, 1);
}

// An edit field on the top row, in the field colour so that it shows where to
// type, over the list that is always open.
void DrawSimpleCombo(Grid& grid, const plat::Control& c, bool focused) {
  const plat::ControlSpec& s = c.spec();
  Rect r = ControlRect(c);
  grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
  DrawEditLine(grid, c, ControlFore(s), kFieldBack, focused);
  DrawListRows(grid, ListRect(c), c, focused);
}

void DrawScrollBar(Grid& grid, const plat::Control& c, bool focused) {
  Rect r = ControlRect(c);
  DrawBar(grid, r, false, ThumbCell(c), focused);
  // No cursor: over the thumb it would hide the colour that shows the focus.
  if (focused) grid.cursor = {false, r.row, r.col + 1 + ThumbCell(c)};
}

}  // namespace

int ControlFore(const plat::ControlSpec& s) { return s.fore == plat::kNoColour ? kDefaultFore : s.fore; }
int ControlBack(const plat::ControlSpec& s) { return s.back == plat::kNoColour ? 7 : s.back; }

void DrawBar(Grid& grid, const Rect& r, bool vertical, int thumb, bool focused) {
  int length = vertical ? r.height : r.width;
  // The cell k along the bar.
  auto put = [&](int k, char32_t ch, int fore, int back, bool standsOut) {
    int row = vertical ? r.row + k : r.row, col = vertical ? r.col : r.col + k;
    grid.Put(row, col, ch, fore, back);
    if (standsOut) grid.Standout(row, col, 1, 1);
  };
  if (length < 2) return;
  // Focused, the arrows and the thumb take the marked row's blue.
  int arrowBack = focused ? kMarkBack : 0, arrowFore = focused ? kMarkFore : 7;
  put(0, vertical ? U'▲' : U'◄', arrowFore, arrowBack, focused);
  for (int k = 1; k < length - 1; ++k) put(k, U'░', 8, 7, false);
  if (length > 2) put(1 + thumb, U'█', focused ? kMarkBack : 0, 7, focused);
  put(length - 1, vertical ? U'▼' : U'►', arrowFore, arrowBack, focused);
}

void DrawControl(Grid& grid, const plat::Control& c, bool focused) {
  switch (c.kind()) {
    case plat::Kind::Label: DrawLabel(grid, c); break;
    case plat::Kind::TextBox: DrawTextBox(grid, c, focused); break;
    case plat::Kind::CommandButton: DrawButton(grid, c, focused); break;
    case plat::Kind::CheckBox: DrawToggle(grid, c, focused, c.Value() ? "[X]" : "[ ]"); break;
    case plat::Kind::DropDownCombo: DrawCombo(grid, c, focused); break;
    case plat::Kind::HScrollBar: DrawScrollBar(grid, c, focused); break;
    case plat::Kind::MultiLineTextBox: DrawMultiLine(grid, c, focused); break;
    case plat::Kind::OptionButton: DrawToggle(grid, c, focused, c.Value() ? "(•)" : "( )"); break;
    case plat::Kind::Frame: DrawFrame(grid, c); break;
    case plat::Kind::DirectoryList: DrawBorderedList(grid, c, focused); break;
    case plat::Kind::FileListBox: DrawBorderedList(grid, c, focused); break;
    case plat::Kind::SimpleCombo: DrawSimpleCombo(grid, c, focused); break;
  }
}

void DrawItemRows(Grid& grid, const Rect& r, const plat::ItemList& list, int fore, int back,
                  int markFore, int markBack, Cell::Standout markStandout) {
  for (int k = 0; k < r.height; ++k) {
    int item = list.Top() + k;
    bool marked = item == list.Marked();
    int f = marked ? markFore : fore, b = marked ? markBack : back;
    grid.Fill(r.row + k, r.col, 1, r.width, f, b);
    if (item < list.Count())
      grid.Text(r.row + k, r.col, list.items[static_cast<size_t>(item)], f, b, r.width - 1);
    if (marked) grid.Standout(r.row + k, r.col, 1, r.width, markStandout);
  }
  // Marks at the right edge where rows are above or below the window.
  if (list.Count() > r.height) {
    grid.Put(r.row, r.col + r.width - 1, list.Top() > 0 ? U'▲' : U' ', 0, 7);
    grid.Put(r.row + r.height - 1, r.col + r.width - 1,
             list.Top() + r.height < list.Count() ? U'▼' : U' ', 0, 7);
  }
}

void DrawOpenList(Grid& grid, const plat::Control& combo) {
  const plat::ControlSpec& s = combo.spec();
  DrawItemRows(grid, ListRect(combo), combo.Items(), ControlFore(s), ControlBack(s), kMarkFore, kMarkBack);
}

}  // namespace look
