// The list kinds, a directory list and a file list: their rows inside a
// border; and what every list shares (list_look.h).
#include "platform/screen/list_look.h"

#include "platform/screen/draw.h"
#include "platform/screen/kind_look.h"

namespace look {

using plat::Control;

// True means the key was used, even if the mark stayed where it was; callers use this to tell list
// keys from others.
bool ListKey(plat::ItemList& list, const Input& in) {
  switch (in.key) {
    case Key::Up: list.MoveMark(-1); return true;
    case Key::Down: list.MoveMark(1); return true;
    // A page is the number of rows in the list's window.
    case Key::PageUp: list.MoveMark(-list.Rows()); return true;
    case Key::PageDown: list.MoveMark(list.Rows()); return true;
    case Key::Home: list.Mark(0); return true;
    case Key::End: list.Mark(list.Count() - 1); return true;
    case Key::Char: {
      // The time of the key goes along with the text. A character that finds nothing leaves the
      // mark alone but is still used up.
      int found = list.FindTyped(in.text, in.ms);
      if (found >= 0) list.Mark(found);
      return true;
    }
    default: return false;
  }
}

// Asks for a scroll of the window by one row and sets no mark, so the marked item can end up out
// of view.
bool ListWheel(plat::ItemList& list, const Input& in) {
  if (in.mouse == Mouse::WheelUp) list.Scroll(-1);
  else if (in.mouse == Mouse::WheelDown) list.Scroll(1);
  else return false;
  return true;
}

// The row must not lie above the list's rows, as only the far end is checked here; ItemUnder tests
// the rectangle first. With item 5 on top and the rows starting at screen row 10, row 12 is item
// 7.
int ListItemAt(const plat::ItemList& list, const Rect& rows, int row) {
  int item = list.Top() + row - rows.row;
  return item < list.Count() ? item : -1;
}

// Paints every row of the window, those past the last item as blanks, so nothing drawn there
// earlier shows through. The text stops one cell short of the edge, which leaves that column to
// the arrows.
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
    // With 10 items in 4 rows, top item 0 shows only the lower arrow, since 0 + 4 < 10; top item 6
    // shows only the upper one, since 6 + 4 is 10. The end without an arrow gets a blank in the
    // same colours.
    grid.Put(r.row, r.col + r.width - 1, list.Top() > 0 ? U'▲' : U' ', 0, 7);
    grid.Put(r.row + r.height - 1, r.col + r.width - 1,
             list.Top() + r.height < list.Count() ? U'▼' : U' ', 0, 7);
  }
}

void DrawListRows(Grid& grid, const Rect& rows, const Control& c, bool focused) {
  const plat::ControlSpec& s = c.spec();
  DrawItemRows(grid, rows, c.Items(), ControlFore(s), ControlBack(s), kMarkFore,
               focused ? kMarkBack : kUnfocusedMarkBack, focused ? Cell::Reversed : Cell::Underlined);
}

// Compares the mark before and after, so that a key which leaves it in place does not choose the
// same item again. Such a key still counts as used.
bool OpenListMove(Control& c, const Input& in) {
  int before = c.Items().Marked();
  if (!ListKey(c.Items(), in)) return false;
  if (c.Items().Marked() != before) c.Choose(c.Items().Marked());
  return true;
}

namespace {

// The item under a press in a list's rows, -1 for none.
int ItemUnder(const Control& c, const Input& in) {
  Rect rows = ListRect(c);
  return rows.Contains(in.row, in.col) ? ListItemAt(c.Items(), rows, in.row) : -1;
}

// Its rows inside a border; the wheel scrolls them.
class BorderedListKind : public KindLook {
 public:
  void Draw(Grid& grid, const Control& c, bool focused) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    if (focused) DrawFocusFrame(grid, r, ControlBack(s));
    else DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
    Rect rows = ListRect(c);
    DrawListRows(grid, rows, c, focused);
    const plat::ItemList& list = c.Items();
    // Negative or past the last row when the mark has been scrolled out of view; the cursor is
    // then not placed.
    int at = list.Marked() - list.Top();
    if (!focused) return;
    if (list.Marked() < 0) grid.cursor = {true, rows.row, rows.col};  // nothing marked yet
    else if (at >= 0 && at < rows.height) grid.cursor = {true, rows.row + at, rows.col};
  }
  // One cell in from the border on the left and right, where the default takes the full width.
  Rect ListRows(const Control& c) const override {
    Rect r = ControlRect(c);
    return {r.row + 1, r.col + 1, c.Items().Rows(), r.width - 2};
  }
  void Pointer(Control& c, const Input& in) const override { ListWheel(c.Items(), in); }
};

// Enter or a double click opens the marked directory; a move only marks.
class DirectoryListKind final : public BorderedListKind {
 public:
  void Key(Control& c, const Input& in) const override {
    if (in.key == Key::Enter) c.Open(c.Items().Marked());
    else ListKey(c.Items(), in);
  }
  // A press on the border or below the last item does nothing. A double click marks the item
  // before it opens it.
  void Press(Control& c, const Input& in) const override {
    int item = ItemUnder(c, in);
    if (item < 0) return;
    c.Items().Mark(item);
    if (in.mouse == Mouse::DoubleClick) c.Open(item);
  }
};

class FileListBoxKind final : public BorderedListKind {
 public:
  // Unlike a directory list, a move here chooses the item at once.
  void Key(Control& c, const Input& in) const override { OpenListMove(c, in); }
  void Press(Control& c, const Input& in) const override { PressOnList(c, in); }
};

}  // namespace

void PressOnList(Control& c, const Input& in) {
  int item = ItemUnder(c, in);
  if (item >= 0) c.Choose(item);
}

// One object serves all controls of the kind: a look has no fields and is handed the control on
// each call.
const KindLook& DirectoryListLook() { static const DirectoryListKind look; return look; }
const KindLook& FileListBoxLook() { static const FileListBoxKind look; return look; }

}  // namespace look
