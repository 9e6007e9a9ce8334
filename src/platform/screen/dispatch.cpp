#include "platform/screen/dispatch.h"

#include <algorithm>
#include <optional>

#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/line_field.h"
#include "platform/screen/multiline_view.h"

namespace look {

namespace {

using plat::Control;
using plat::Kind;

}  // namespace

bool ListKey(plat::ItemList& list, const Input& in) {
  switch (in.key) {
    case Key::Up: list.MoveMark(-1); return true;
    case Key::Down: list.MoveMark(1); return true;
    case Key::PageUp: list.MoveMark(-list.Rows()); return true;
    case Key::PageDown: list.MoveMark(list.Rows()); return true;
    case Key::Home: list.Mark(0); return true;
    case Key::End: list.Mark(list.Count() - 1); return true;
    case Key::Char: {
      int found = list.FindTyped(in.text, in.ms);
      if (found >= 0) list.Mark(found);
      return true;
    }
    default: return false;
  }
}

bool ListWheel(plat::ItemList& list, const Input& in) {
  if (in.mouse == Mouse::WheelUp) list.Scroll(-1);
  else if (in.mouse == Mouse::WheelDown) list.Scroll(1);
  else return false;
  return true;
}

int ListItemAt(const plat::ItemList& list, const Rect& rows, int row) {
  int item = list.Top() + row - rows.row;
  return item < list.Count() ? item : -1;
}

namespace {

// Keys while a combo's list is open; false when the key closes it and goes on.
bool OpenListKey(Control& c, const Input& in) {
  if (ListKey(c.Items(), in)) return true;
  switch (in.key) {
    case Key::Enter: c.Choose(c.Items().Marked()); return true;
    case Key::Escape: case Key::OpenList: c.CloseList(); return true;
    default: c.CloseList(); return false;
  }
}

void ComboKey(Control& c, const Input& in) {
  if (c.Dropped() && OpenListKey(c, in)) return;
  switch (in.key) {
    case Key::OpenList: c.OpenList(); return;
    case Key::Up: if (c.ListIndex() > 0) c.Choose(c.ListIndex() - 1); return;
    case Key::Down: if (c.ListIndex() + 1 < c.ListCount()) c.Choose(c.ListIndex() + 1); return;
    default: LineFieldKey(c, in);
  }
}

// Moves the mark of a list that is always open; a move chooses the item.
bool OpenListMove(Control& c, const Input& in) {
  int before = c.Items().Marked();
  if (!ListKey(c.Items(), in)) return false;
  if (c.Items().Marked() != before) c.Choose(c.Items().Marked());
  return true;
}

void SimpleComboKey(Control& c, const Input& in) {
  bool moves = in.key == Key::Up || in.key == Key::Down || in.key == Key::PageUp ||
               in.key == Key::PageDown;
  if (!(moves && OpenListMove(c, in))) LineFieldKey(c, in);
}

void ScrollKey(Control& c, const Input& in) {
  const plat::RowOptions& s = c.spec().options;
  switch (in.key) {
    case Key::Left: case Key::Up: c.ScrollBy(-s.smallChange); break;
    case Key::Right: case Key::Down: c.ScrollBy(s.smallChange); break;
    case Key::PageUp: c.ScrollBy(-s.largeChange); break;
    case Key::PageDown: c.ScrollBy(s.largeChange); break;
    case Key::Home: c.ScrollTo(s.min); break;
    case Key::End: c.ScrollTo(s.max); break;
    default: break;
  }
}

// Arrows move to the next option of the group and choose it.
bool OptionKey(Control& c, const Input& in) {
  int step = in.key == Key::Down || in.key == Key::Right ? 1
             : in.key == Key::Up || in.key == Key::Left  ? -1
                                                         : 0;
  if (step == 0) return false;
  std::vector<Control*> group = c.OptionGroup();
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(std::find(group.begin(), group.end(), &c) - group.begin());
  Control& next = *group[static_cast<size_t>((at + step + n) % n)];
  c.form().SetFocus(next);
  next.Click();
  return true;
}

void DirListKey(Control& c, const Input& in) {
  if (in.key == Key::Enter) c.Open(c.Items().Marked());
  else ListKey(c.Items(), in);
}

// Esc: the form's cancel button, where it has one.
bool PressCancel(plat::Form& form) {
  for (auto& c : form.Controls())
    if (c->kind() == Kind::CommandButton && c->spec().options.cancel) {
      c->Click();
      return true;
    }
  return false;
}

// The keys that change a text; a locked one takes only the others, and
// these leave its form as Esc does.
bool Edits(const Input& in) {
  return in.key == Key::Char || in.key == Key::Enter || in.key == Key::Backspace || in.key == Key::Delete;
}

// A paste is text for where the focus is, never keys: nothing of it moves
// the focus or presses a control.
void PasteOnForm(plat::Form& form, const Input& in) {
  Control* c = form.Focused();
  if (!c) return;
  switch (c->kind()) {
    case Kind::TextBox: case Kind::DropDownCombo: case Kind::SimpleCombo: {
      std::string text = plat::WithoutLineEnds(in.text);
      if (!c->Line().Fits(text.size())) return plat::Warning(plat::PasteRefusal());
      c->Type(text);
      break;
    }
    case Kind::MultiLineTextBox: {
      std::string text = c->Lines().WithOwnLineEnds(in.text);
      // A paste too long is refused whole, in a box, as the editor's PASTE is
      // and as a one-line box refuses it.
      if (!c->spec().options.locked && !c->Lines().Fits(text.size()))
        return plat::Warning(plat::PasteRefusal());
      c->Type(text);
      break;
    }
    default: break;
  }
}

// The keys that go to the form's own bindings.
std::optional<plat::FormKey> FormKeyOf(const Input& in) {
  switch (in.key) {
    case Key::Help: return plat::FormKey::F1;
    case Key::F2: return plat::FormKey::F2;
    case Key::F3: return plat::FormKey::F3;
    case Key::Find: return plat::FormKey::CtrlF;
    case Key::GoToLine: return plat::FormKey::CtrlG;
    case Key::MatchBracket: return plat::FormKey::CtrlRightBracket;
    case Key::Home:
      if (in.ctrl && !in.shift) return plat::FormKey::CtrlHome;
      return std::nullopt;
    case Key::Suspend: return plat::FormKey::CtrlZ;
    case Key::Redo: return plat::FormKey::CtrlY;
    case Key::Save: return plat::FormKey::CtrlS;
    case Key::Replace: return plat::FormKey::CtrlR;
    default: return std::nullopt;
  }
}

void KeyOnForm(plat::Form& form, const Input& in) {
  // A key the form has not bound goes on to the focused control.
  if (auto key = FormKeyOf(in))
    if (form.PressKey(*key)) return;
  Control* c = form.Focused();
  if (in.key == Key::Escape && !(c && c->Dropped()) && PressCancel(form)) return;
  if (in.key == Key::Tab || in.key == Key::BackTab) {
    if (c) c->CloseList();
    form.FocusNext(in.key == Key::BackTab);
    return;
  }
  if (!c) return;
  bool space = in.key == Key::Char && in.text == " ";
  switch (c->kind()) {
    case Kind::CommandButton:
      if (in.key == Key::Enter || space) c->Click();
      break;
    case Kind::CheckBox:
      if (space) c->Click();
      break;
    case Kind::OptionButton:
      if (space) c->Click();
      else OptionKey(*c, in);
      break;
    case Kind::TextBox: LineFieldKey(*c, in); break;
    case Kind::DropDownCombo: ComboKey(*c, in); break;
    case Kind::HScrollBar: ScrollKey(*c, in); break;
    case Kind::MultiLineTextBox:
      if (!(c->spec().options.locked && Edits(in))) MultiLineKey(*c, in);
      else PressCancel(form);
      break;
    case Kind::DirectoryList: DirListKey(*c, in); break;
    case Kind::FileListBox: OpenListMove(*c, in); break;
    case Kind::SimpleCombo: SimpleComboKey(*c, in); break;
    case Kind::Label: case Kind::Frame: break;
  }
}

// The caret position under a column of an editable field.
size_t CaretAt(const Control& c, int col) { return CaretAtColumn(c.Line(), EditRect(c), col); }

void ClickScrollBar(Control& c, int col) {
  const plat::RowOptions& s = c.spec().options;
  Rect r = ControlRect(c);
  switch (BarPartAt(col - r.col, r.width, ThumbCell(c))) {
    case BarPart::Back: return c.ScrollBy(-s.smallChange);
    case BarPart::PageBack: return c.ScrollBy(-s.largeChange);
    case BarPart::PageForward: return c.ScrollBy(s.largeChange);
    case BarPart::Forward: return c.ScrollBy(s.smallChange);
    case BarPart::Thumb: return;
  }
}

// The item under a press in a list's rows, -1 for none.
int ItemUnder(const Control& c, const Input& in) {
  Rect rows = ListRect(c);
  return rows.Contains(in.row, in.col) ? ListItemAt(c.Items(), rows, in.row) : -1;
}

// A press marks the row under it; the second press of a double click opens it.
void PressOnDirList(Control& c, const Input& in) {
  int item = ItemUnder(c, in);
  if (item < 0) return;
  c.Items().Mark(item);
  if (in.mouse == Mouse::DoubleClick) c.Open(item);
}

void PressOnList(Control& c, const Input& in) {
  int item = ItemUnder(c, in);
  if (item >= 0) c.Choose(item);
}

void PressOn(Control& c, const Input& in) {
  c.form().SetFocus(c);
  switch (c.kind()) {
    case Kind::CommandButton: case Kind::CheckBox: case Kind::OptionButton: c.Click(); break;
    case Kind::DirectoryList: PressOnDirList(c, in); break;
    case Kind::TextBox: c.SetCaret(CaretAt(c, in.col)); break;
    case Kind::DropDownCombo: {
      Rect r = ControlRect(c);
      if (in.col == r.col + r.width - 1) {
        if (c.Dropped()) c.CloseList(); else c.OpenList();
      } else {
        c.SetCaret(CaretAt(c, in.col));
      }
      break;
    }
    case Kind::HScrollBar: ClickScrollBar(c, in.col); break;
    case Kind::MultiLineTextBox: MultiLineMouse(c, in); break;
    case Kind::FileListBox: PressOnList(c, in); break;
    case Kind::SimpleCombo:
      if (EditRect(c).Contains(in.row, in.col)) c.SetCaret(CaretAt(c, in.col));
      else PressOnList(c, in);
      break;
    case Kind::Label: case Kind::Frame: break;
  }
}

Control* ControlAt(plat::Form& form, int row, int col) {
  auto& controls = form.Controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->TakesFocus() && ControlRect(**it).Contains(row, col)) return it->get();
  return nullptr;
}

Control* DroppedCombo(plat::Form& form) {
  Control* c = form.Focused();
  return c && c->Dropped() ? c : nullptr;
}

Control* SelectingText(plat::Form& form) {
  Control* c = form.Focused();
  return c && c->kind() == Kind::MultiLineTextBox && c->Lines().drag != plat::MultiLineText::Drag::None
             ? c
             : nullptr;
}

void MouseOnForm(plat::Form& form, const Input& in) {
  if (Control* combo = DroppedCombo(form)) {
    Rect list = ListRect(*combo);
    if (list.Contains(in.row, in.col)) {
      int item = ListItemAt(combo->Items(), list, in.row);
      if (in.Pressed() && item >= 0) combo->Choose(item);
      ListWheel(combo->Items(), in);
      return;
    }
    if (in.Pressed() && !ControlRect(*combo).Contains(in.row, in.col)) combo->CloseList();
  }
  Control* c = ControlAt(form, in.row, in.col);
  if (!c) return;
  if (in.Pressed()) return PressOn(*c, in);
  if (c->kind() == Kind::MultiLineTextBox) return MultiLineMouse(*c, in);
  if (c->kind() == Kind::DirectoryList || c->kind() == Kind::FileListBox || c->kind() == Kind::SimpleCombo)
    ListWheel(c->Items(), in);
  if (c->kind() == Kind::HScrollBar && (in.mouse == Mouse::WheelUp || in.mouse == Mouse::WheelDown))
    c->ScrollBy(in.mouse == Mouse::WheelUp ? -c->spec().options.smallChange
                                           : c->spec().options.smallChange);
}

plat::Form* FormAt(plat::Desktop& desktop, int row, int col) {
  for (auto it = desktop.shown.rbegin(); it != desktop.shown.rend(); ++it)
    if (FormRect(**it).Contains(row, col)) return *it;
  return nullptr;
}

}  // namespace

PressTarget PressTargetAt(plat::Desktop& desktop, int row, int col) {
  PressTarget target{desktop.generation, nullptr, -1};
  plat::Form* active = desktop.Active();
  if (Control* combo = active ? DroppedCombo(*active) : nullptr) {
    if (ListRect(*combo).Contains(row, col)) {
      target.owner = combo;
      return target;
    }
  }
  plat::Form* form = FormAt(desktop, row, col);
  if (!form) return target;
  target.owner = form;
  if (Control* c = ControlAt(*form, row, col)) {
    auto& controls = form->Controls();
    for (size_t k = 0; k < controls.size(); ++k)
      if (controls[k].get() == c) target.part = static_cast<int>(k);
  }
  return target;
}

bool TakesBursts(const plat::Desktop& desktop) {
  plat::Form* active = desktop.Active();
  Control* c = active ? active->Focused() : nullptr;
  return c && c->kind() == Kind::MultiLineTextBox;
}

bool SuspendsOnCtrlZ(const plat::Desktop& desktop, bool boxUp) {
  plat::Form* active = desktop.Active();
  if (active && active->Binds(plat::FormKey::CtrlZ)) return false;
  return boxUp || !TakesBursts(desktop);
}

void Dispatch(plat::Desktop& desktop, const Input& in) {
  plat::Form* active = desktop.Active();
  if (!active) return;
  if (in.type == Input::Type::Key) return KeyOnForm(*active, in);
  if (in.type == Input::Type::Paste) return PasteOnForm(*active, in);
  if (Control* box = SelectingText(*active)) {
    // A drag that selects text goes on wherever the pointer is.
    if (in.mouse == Mouse::Drag || in.mouse == Mouse::Release) return MultiLineMouse(*box, in);
  }
  if (Control* combo = DroppedCombo(*active)) {
    // The open list lies over whatever is below it.
    if (ListRect(*combo).Contains(in.row, in.col)) return MouseOnForm(*active, in);
  }
  plat::Form* form = FormAt(desktop, in.row, in.col);
  if (!form) {
    if (in.Pressed())
      if (Control* combo = DroppedCombo(*active)) combo->CloseList();
    return;
  }
  if (form != active && in.Pressed()) {
    if (Control* combo = DroppedCombo(*active)) combo->CloseList();
    desktop.BringToFront(*form);
  }
  MouseOnForm(*form, in);
}

}  // namespace look
