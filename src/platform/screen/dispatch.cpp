/*
 * Routes each input to a control of the shown forms. Keys and pastes go to the active form and its
 * focused control; a mouse report goes to the form under the pointer, unless a text selection or
 * an open list claims it first. A click spans two calls of Dispatch: the press arms a control in
 * the desktop, and the release clicks it if it is still the one under the pointer. The remaining
 * functions answer questions about the same state without changing it, except PressCancel, which
 * clicks.
 */
#include "platform/screen/dispatch.h"

#include <optional>
#include <utility>

#include "platform/screen/geometry.h"
#include "platform/screen/kind_look.h"
#include "platform/screen/list_look.h"

namespace look {

namespace {

using plat::Control;

// A paste is text for where the focus is, never keys: nothing of it moves
// the focus or presses a control.
void PasteOnForm(plat::Form& form, const Input& in) {
  if (Control* c = form.Focused()) LookOf(*c).Paste(*c, in.text);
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
      // Home without Ctrl, or with Shift held, is left to the focused control.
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
  // An open list gets Escape before the cancel button does: the first Escape closes the list, a
  // second one cancels the form.
  if (in.key == Key::Escape && !(c && c->Dropped()) && PressCancel(form)) return;
  if (in.key == Key::Tab || in.key == Key::BackTab) {
    // The list must close before the focus moves on, as DroppedCombo looks only at the focused
    // control and would no longer find it.
    if (c) c->CloseList();
    form.FocusNext(in.key == Key::BackTab);
    return;
  }
  if (!c) return;
  LookOf(*c).Key(*c, in);
}

void PressOn(plat::Desktop& desktop, Control& c, const Input& in) {
  c.form().SetFocus(c);
  if (!LookOf(c).ClicksOnRelease()) return LookOf(c).Press(c, in);
  desktop.armed = &c;
  // Read after Dispatch has brought the form to the front, so a change of the number by that step
  // does not disarm the press.
  desktop.armedFront = desktop.generation;
}

// The button a press armed, taken by the next press or release: pressed,
// moved off and released, a button does nothing, as in every toolkit, and
// the release of a quick click is never left for what comes after it.
const void* TakeArmed(plat::Desktop& desktop, const Input& in) {
  // Drags and moves leave the arm in place, so a press dragged off a button and back still clicks
  // on release.
  if (!in.Pressed() && in.mouse != Mouse::Release) return nullptr;
  const void* armed = std::exchange(desktop.armed, nullptr);
  // The pointer is only compared, never followed, so it does no harm if its control is gone.
  return desktop.armedFront == desktop.generation ? armed : nullptr;
}

// Searched from the end, so the later of two overlapping controls wins; those that take no focus
// are looked through.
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
  return c && LookOf(*c).Selecting(*c) ? c : nullptr;
}

void MouseOnForm(plat::Desktop& desktop, plat::Form& form, const Input& in, const void* armed) {
  if (Control* combo = DroppedCombo(form)) {
    Rect list = ListRect(*combo);
    if (list.Contains(in.row, in.col)) {
      int item = ListItemAt(combo->Items(), list, in.row);
      if (in.Pressed() && item >= 0) combo->Choose(item);
      ListWheel(combo->Items(), in);
      return;
    }
    // A press on the combo itself is left to its own Press: closed here, the list would be opened
    // again by the arrow. A press elsewhere closes it and goes on to the control it hit.
    if (in.Pressed() && !ControlRect(*combo).Contains(in.row, in.col)) combo->CloseList();
  }
  Control* c = ControlAt(form, in.row, in.col);
  if (!c) return;
  if (in.Pressed()) return PressOn(desktop, *c, in);
  if (in.mouse == Mouse::Release && c == armed) return c->Click();
  LookOf(*c).Pointer(*c, in);
}

plat::Form* FormAt(plat::Desktop& desktop, int row, int col) {
  for (auto it = desktop.shown.rbegin(); it != desktop.shown.rend(); ++it)
    if (FormRect(**it).Contains(row, col)) return *it;
  return nullptr;
}

}  // namespace

bool PressCancel(plat::Form& form) {
  for (auto& c : form.Controls())
    if (LookOf(*c).PressedByEscape(*c)) {
      c->Click();
      return true;
    }
  return false;
}

PressTarget PressTargetAt(plat::Desktop& desktop, int row, int col) {
  // The owner stays null over the empty desktop. Part is -1 on a form's bare ground and on an open
  // list, whose rows thus all count as one target; the third control of a form gives part 2.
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
  return c && LookOf(*c).TakesBursts();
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
  // Taken before any of the returns below, so that a release that ends elsewhere also clears the
  // arm.
  const void* armed = TakeArmed(desktop, in);
  if (Control* box = SelectingText(*active)) {
    // A drag that selects text goes on wherever the pointer is.
    if (in.mouse == Mouse::Drag || in.mouse == Mouse::Release) return LookOf(*box).Pointer(*box, in);
  }
  if (Control* combo = DroppedCombo(*active)) {
    // The open list lies over whatever is below it.
    if (ListRect(*combo).Contains(in.row, in.col)) return MouseOnForm(desktop, *active, in, armed);
  }
  plat::Form* form = FormAt(desktop, in.row, in.col);
  if (!form) {
    if (in.Pressed())
      if (Control* combo = DroppedCombo(*active)) combo->CloseList();
    return;
  }
  if (form != active && in.Pressed()) {
    // Closed while its form is still the active one; the same press then acts on the form brought
    // forward. Other mouse reports reach a form behind without raising it.
    if (Control* combo = DroppedCombo(*active)) combo->CloseList();
    desktop.BringToFront(*form);
  }
  MouseOnForm(desktop, *form, in, armed);
}

}  // namespace look
