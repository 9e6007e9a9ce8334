/*
 * Builds a form's controls from its table and carries acts on them to the bound procedures. A
 * Control hands an act to its kind's state object, which may raise events back through it. Show
 * puts the form at the end of the desktop's list, then loads it if it is not loaded; Load restores
 * the design state before the form's own load procedure runs. Forms share the desktop's list and
 * its generation counter.
 */
#include "platform/forms/forms.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/frontend.h"

namespace plat {

// spec_ points into the form's table, which must therefore not be resized; it is set before
// state_, whose making reads the kind through it.
Control::Control(const ControlSpec& spec, Form& form)
    : spec_(&spec), form_(&form), state_(MakeKindState(*this)) {
  Reset();
}

void Control::Bind(Event event, std::function<void()> proc) {
  (event == Event::Click ? click_ : change_) = std::move(proc);
}

void Control::Raise(Event event) {
  // Copied: the procedure may unload the form and reset this control.
  auto proc = event == Event::Click ? click_ : change_;
  if (proc) proc();
}

std::vector<Control*> Control::OptionGroup() const {
  std::vector<Control*> group;
  for (auto& c : form_->Controls())
    if (c->kind() == Kind::OptionButton && c->spec().options.in == spec_->options.in)
      group.push_back(c.get());
  return group;
}

// The state changes first, so the procedure sees the new value: a check box at 0 already reads 1
// in its Click.
void Control::Click() {
  Touch();
  state_->Click();
  Raise(Event::Click);
}

// caption, top and left are declared before spec_, so they are copied before spec is moved from. A
// binding to an unknown control name throws.
Form::Form(FormSpec spec, std::vector<ControlSpec> table, std::vector<Binding> bindings,
           void (*load)(), std::vector<KeyBinding> keys, std::string keyList, std::string (*status)())
    : caption(spec.caption), top(spec.top), left(spec.left), keyList(std::move(keyList)), status(status),
      spec_(std::move(spec)), table_(std::move(table)), load_(load), keys_(std::move(keys)) {
  for (const ControlSpec& c : table_) controls_.push_back(std::make_unique<Control>(c, *this));
  for (const Binding& b : bindings) (*this)[b.control].Bind(b.event, b.procedure);
  Registry().push_back(this);
}

bool Form::PressKey(FormKey key) {
  for (const KeyBinding& k : keys_)
    if (k.key == key) {
      k.procedure();
      return true;
    }
  return false;
}

bool Form::Binds(FormKey key) const {
  for (const KeyBinding& k : keys_)
    if (k.key == key) return true;
  return false;
}

// A local static, so that forms which are globals of other source files can register whatever the
// order of initialization.
std::vector<Form*>& Form::Registry() {
  static std::vector<Form*> forms;
  return forms;
}

const std::vector<Form*>& Form::All() { return Registry(); }

Control& Form::operator[](std::string_view name) {
  for (auto& c : controls_)
    if (c->name() == name) return *c;
  throw std::invalid_argument(spec_.name + " has no control " + std::string(name));
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (auto& c : controls_)
    if (c->TakesFocus()) order.push_back(c.get());
  // Stable, so controls with equal tab numbers keep their table order.
  std::stable_sort(order.begin(), order.end(),
                   [](Control* a, Control* b) { return a->spec().tab < b->spec().tab; });
  return order;
}

void Form::SetFocus(Control& control) {
  if (!control.TakesFocus()) return;
  if (focus_ && focus_ != &control) focus_->CloseList();
  focus_ = &control;
}

void Form::FocusNext(bool backwards) {
  std::vector<Control*> order = TabOrder();
  std::vector<Control*> stops;
  for (Control* c : order)
    if (c->spec().options.tabStop || c == focus_) stops.push_back(c);
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), focus_);
  size_t i = it == stops.end() ? 0 : static_cast<size_t>(it - stops.begin());
  size_t n = stops.size();
  // The focused control may be a non-stop reached by a click: step past it.
  for (size_t step = 1; step <= n; ++step) {
    // Adding n keeps the unsigned difference from going below zero: with 3 stops, one back from 0
    // is (0 + 3 - 1) % 3 = 2.
    size_t j = backwards ? (i + n - step) % n : (i + step) % n;
    if (stops[j]->spec().options.tabStop) {
      SetFocus(*stops[j]);
      return;
    }
  }
}

void Form::Load() {
  if (loaded_) return;
  for (auto& c : controls_) c->Reset();
  caption = spec_.caption;
  top = spec_.top;
  left = spec_.left;
  placedOn_.reset();
  std::vector<Control*> order = TabOrder();
  focus_ = nullptr;
  for (Control* c : order)
    if (c->spec().options.tabStop) {
      focus_ = c;
      break;
    }
  for (auto& c : controls_) c->FormLoaded();
  // Set before the load procedure runs, so a Show or Load called from it does not load again.
  loaded_ = true;
  if (load_) load_();
}

void Form::PlaceOnScreen(int row, int col) {
  top = row;
  left = col;
  placedOn_ = TheDesktop().screen;
}

void Form::Show() {
  // In front before its Load runs, so a box that the Load raises stands over it.
  visible_ = true;
  TheDesktop().BringToFront(*this);
  Load();
}

void Form::Hide() {
  visible_ = false;
  TheDesktop().Remove(*this);
}

void Form::Clear() { TheDesktop().repaintAll = true; }

// Bound procedures stay, as Reset touches only the state; the next Show loads the form anew.
void Form::Unload() {
  Hide();
  for (auto& c : controls_) c->Reset();
  focus_ = nullptr;
  loaded_ = false;
}

void Desktop::BringToFront(Form& form) {
  if (Active() == &form) return;
  // Taken out first so the form is listed once: bringing A forward turns {A, B} into {B, A}.
  Remove(form);
  shown.push_back(&form);
  ++generation;
}

void Desktop::Remove(Form& form) {
  auto gone = std::remove(shown.begin(), shown.end(), &form);
  if (gone == shown.end()) return;
  shown.erase(gone, shown.end());
  ++generation;
}

Desktop Desktop::Initial() {
  Desktop d;
  d.colours[kTitleBack] = 1;
  d.colours[kTitleFore] = 15;
  return d;
}

Desktop& TheDesktop() {
  static Desktop desktop = Desktop::Initial();
  return desktop;
}

void EndProgram() { TheDesktop().ended = true; }

}  // namespace plat
