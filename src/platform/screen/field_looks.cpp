// The kinds with a one-line edit field: a text box, a drop-down combo (the
// field, its arrow and the list it opens) and a simple combo (the field over
// a list that is always open).
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "platform/screen/draw.h"
#include "platform/screen/kind_look.h"
#include "platform/screen/line_field.h"
#include "platform/screen/list_look.h"

namespace look {

namespace {

using plat::Control;

constexpr int kFieldBack = 15;

void DrawEditLine(Grid& grid, const Control& c, int fore, int back, bool focused) {
  DrawLineField(grid, EditRect(c), c.Line(), fore, back, focused);
}

// The caret position under a column of the field.
size_t CaretAt(const Control& c, int col) { return CaretAtColumn(c.Line(), EditRect(c), col); }

// A paste is typed into the field without its line ends; one too long for
// the field is refused whole, in a box.
class OneLineFieldKind : public KindLook {
 public:
  void Paste(Control& c, const std::string& pasted) const override {
    std::string text = plat::WithoutLineEnds(pasted);
    if (!c.Line().Fits(text.size())) return plat::Warning(plat::PasteRefusal(plat::kTextLimit));
    c.Type(text);
  }
};

class TextBoxKind final : public OneLineFieldKind {
 public:
  void Draw(Grid& grid, const Control& c, bool focused) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
    if (s.options.bordered && focused) DrawFocusFrame(grid, r, ControlBack(s));
    else if (s.options.bordered)
      DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
    DrawEditLine(grid, c, ControlFore(s), ControlBack(s), focused);
  }
  void Key(Control& c, const Input& in) const override { LineFieldKey(c, in); }
  void Press(Control& c, const Input& in) const override { c.SetCaret(CaretAt(c, in.col)); }
};

// Keys while a combo's list is open; false when the key closes it and goes on.
bool OpenListKey(Control& c, const Input& in) {
  if (ListKey(c.Items(), in)) return true;
  switch (in.key) {
    case Key::Enter: c.Choose(c.Items().Marked()); return true;
    case Key::Escape: case Key::OpenList: c.CloseList(); return true;
    default: c.CloseList(); return false;
  }
}

class DropDownComboKind final : public OneLineFieldKind {
 public:
  void Draw(Grid& grid, const Control& c, bool focused) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    DrawEditLine(grid, c, ControlFore(s), ControlBack(s), focused);
    // The field's colours are the table's: the arrow shows the focus.
    grid.Put(r.row, r.col + r.width - 1, U'▼', 15, focused ? kMarkBack : 0);
    if (focused) grid.Standout(r.row, r.col + r.width - 1, 1, 1);
  }
  void Key(Control& c, const Input& in) const override {
    if (c.Dropped() && OpenListKey(c, in)) return;
    switch (in.key) {
      case Key::OpenList: c.OpenList(); return;
      case Key::Up: if (c.ListIndex() > 0) c.Choose(c.ListIndex() - 1); return;
      case Key::Down: if (c.ListIndex() + 1 < c.ListCount()) c.Choose(c.ListIndex() + 1); return;
      default: LineFieldKey(c, in);
    }
  }
  // The arrow opens or closes the list; the field takes the caret.
  void Press(Control& c, const Input& in) const override {
    Rect r = ControlRect(c);
    if (in.col == r.col + r.width - 1) {
      if (c.Dropped()) c.CloseList(); else c.OpenList();
    } else {
      c.SetCaret(CaretAt(c, in.col));
    }
  }
};

// An edit field on the top row, in the field colour so that it shows where to
// type, over the list that is always open.
class SimpleComboKind final : public OneLineFieldKind {
 public:
  void Draw(Grid& grid, const Control& c, bool focused) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
    DrawEditLine(grid, c, ControlFore(s), kFieldBack, focused);
    DrawListRows(grid, ListRect(c), c, focused);
  }
  void Key(Control& c, const Input& in) const override {
    bool moves = in.key == Key::Up || in.key == Key::Down || in.key == Key::PageUp ||
                 in.key == Key::PageDown;
    if (!(moves && OpenListMove(c, in))) LineFieldKey(c, in);
  }
  void Press(Control& c, const Input& in) const override {
    if (EditRect(c).Contains(in.row, in.col)) c.SetCaret(CaretAt(c, in.col));
    else PressOnList(c, in);
  }
  void Pointer(Control& c, const Input& in) const override { ListWheel(c.Items(), in); }
};

}  // namespace

void DrawOpenList(Grid& grid, const Control& combo) {
  const plat::ControlSpec& s = combo.spec();
  DrawItemRows(grid, ListRect(combo), combo.Items(), ControlFore(s), ControlBack(s), kMarkFore, kMarkBack);
}

const KindLook& TextBoxLook() { static const TextBoxKind look; return look; }
const KindLook& DropDownComboLook() { static const DropDownComboKind look; return look; }
const KindLook& SimpleComboLook() { static const SimpleComboKind look; return look; }

}  // namespace look
