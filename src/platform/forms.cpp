/*
 * Keeps the state of forms and their controls and turns user acts and property writes into state
 * changes and event procedures. A Form owns its controls and the table rows they point to; Load
 * resets them, picks the first tab stop and runs the form's load procedure last. A Control keeps
 * its text, rows and directory in helper objects and picks among them by kind. State is changed
 * before Raise, so a procedure reads the new values. Shown forms sit in one desktop, whose
 * generation moves when the order of forms or an open list changes.
 */
#include "platform/forms.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/frontend.h"
#include "platform/files.h"
#include "platform/text.h"

namespace plat {

Control::Control(const ControlSpec& spec, Form& form) : spec_(&spec), form_(&form) {
  // Has to exist before Reset, which writes the initial text through multi_ for this kind.
  if (spec.kind == Kind::MultiLineTextBox) multi_ = std::make_unique<MultiLineText>();
  Reset();
}

// Writes the fields directly, so no event is raised. Bound procedures are kept, which lets a form
// be unloaded and loaded again without binding anew.
void Control::Reset() {
  caption_.clear();
  line_ = LineEdit();
  switch (kind()) {
    case Kind::TextBox:
    case Kind::DropDownCombo:
    case Kind::SimpleCombo:
      line_.SetText(spec_->caption);
      break;
    case Kind::MultiLineTextBox:
      multi_->SetText(spec_->caption);
      break;
    default:
      caption_ = spec_->caption;
  }
  value_ = kind() == Kind::HScrollBar || kind() == Kind::OptionButton ? spec_->settings.value : 0;
  listIndex_ = -1;
  list_.Clear();
  dir_.Clear(list_);
  path_.clear();
  // The lists that are always open show all the rows inside their cells.
  if (kind() == Kind::FileList) list_.SetRows(spec_->height - 2);
  if (kind() == Kind::SimpleCombo) list_.SetRows(spec_->height - 1);
  dropped_ = false;
}

// Runs after Reset, which has emptied the rows, and before the form's load procedure, which can
// therefore read Path. No Change is raised for this first directory.
void Control::FormLoaded() {
  if (kind() != Kind::DirList) return;
  list_.SetRows(spec_->height - 2);  // inside its border
  dir_.Read(CurrentDirectory(), list_);
}

bool Control::TakesFocus() const { return kind() != Kind::Label && kind() != Kind::Frame; }

void Control::Bind(Event event, std::function<void()> proc) {
  (event == Event::Click ? click_ : change_) = std::move(proc);
}

void Control::Raise(Event event) {
  // Copied: the procedure may unload the form and reset this control.
  auto proc = event == Event::Click ? click_ : change_;
  // An event with nothing bound holds an empty function, and calling that would throw.
  if (proc) proc();
}

void Control::SetText(std::string text) {
  if (multi_) return multi_->SetText(std::move(text));
  line_.SetText(std::move(text));
}

void Control::SetSelStart(size_t pos) {
  if (multi_) multi_->SetSelStart(pos);
  else SetCaret(pos);
}

void Control::SetSelLength(size_t length) {
  if (multi_) multi_->SetSelLength(length);
}

void Control::SetValue(int value) {
  if (kind() == Kind::HScrollBar) {
    const Settings& s = spec_->settings;
    if (value < s.min || value > s.max) throw std::out_of_range(name() + ": value out of range");
    // Also ends the recursion when a Change procedure writes the same value back.
    if (value == value_) return;
    value_ = value;
    Raise(Event::Change);
    return;
  }
  if (kind() == Kind::CheckBox && value != 0 && value != 1)
    throw std::out_of_range(name() + ": value out of range");
  if (kind() == Kind::OptionButton) {
    if (value != kOptionChosen && value != 0) throw std::out_of_range(name() + ": value out of range");
    // The others are cleared through value_ and not SetValue, so choosing an option raises no
    // event for them.
    if (value == kOptionChosen) ClearOtherOptions();
  }
  value_ = value;
}

std::vector<Control*> Control::OptionGroup() const {
  std::vector<Control*> group;
  for (auto& c : form_->Controls())
    if (c->kind() == Kind::OptionButton && c->spec().settings.in == spec_->settings.in)
      group.push_back(c.get());
  return group;
}

// Choosing an option clears the others of its container.
void Control::ClearOtherOptions() {
  for (Control* c : OptionGroup())
    if (c != this) c->value_ = 0;
}

void Control::SetPath(const std::string& path) {
  if (kind() == Kind::FileList) return ListFiles(path);
  if (kind() != Kind::DirList) throw std::logic_error(name() + " has no path");
  // A copy, because Path returns a reference to the string that Read overwrites. Resolved paths
  // are compared, so another spelling of the shown directory refreshes the rows but raises
  // nothing.
  std::string before = dir_.Path();
  if (!dir_.Read(path, list_)) throw std::invalid_argument(name() + ": no directory " + path);
  if (dir_.Path() != before) Raise(Event::Change);
}

// Unlike SetPath, raises Change even when the directory stays the same. A row outside the list
// gives an empty path and does nothing.
void Control::Open(int row) {
  std::string dir = dir_.RowPath(row);
  if (dir.empty()) return;
  // Opening the shown directory itself chooses it too; one that vanished
  // while listed drops out of the rows.
  if (!dir_.Read(dir, list_)) {
    dir_.Read(dir_.Path(), list_);
    return;
  }
  Raise(Event::Change);
}

// An index of -1 drops the choice but leaves the text alone, which MatchList relies on while the
// user types something that is not in the list.
void Control::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) throw std::out_of_range(name() + ": list index");
  listIndex_ = index;
  if (index >= 0) {
    line_.SetText(list_.items[static_cast<size_t>(index)]);
    line_.SetCaret(line_.Text().size());
  }
  // This kind's list is always in view, so its mark follows the choice at once; a drop-down list
  // is marked when OpenList runs.
  if (kind() == Kind::SimpleCombo) {
    if (index >= 0) list_.Mark(index);
    else list_.Unmark();
  }
}

void Control::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) throw std::out_of_range(name() + ": list index");
  list_.Remove(index);
  // Keeps the same item chosen as the rows move up: with 3 chosen, removing 1 makes it 2. The text
  // stays even when the chosen item goes.
  if (listIndex_ == index) listIndex_ = -1;
  else if (listIndex_ > index) --listIndex_;
}

void Control::ListFiles(const std::string& dir) {
  // Set before the listing, so after a throw Path names the directory that failed.
  path_ = dir;
  list_.Clear();
  int error = 0;
  list_.items = RegularFiles(path_.empty() ? "." : path_, error);
  if (error) throw std::system_error(error, std::generic_category(), path_);
}

std::string Control::FileName() const {
  int marked = list_.Marked();
  return marked < 0 ? std::string() : list_.items[static_cast<size_t>(marked)];
}

// Clicking an option that is already chosen leaves it chosen and still raises Click; a check box
// flips between 0 and 1.
void Control::Click() {
  if (kind() == Kind::CheckBox) value_ = value_ ? 0 : 1;
  if (kind() == Kind::OptionButton) SetValue(kOptionChosen);
  Raise(Event::Click);
}

namespace {
bool Editable(Kind k) {
  return k == Kind::TextBox || k == Kind::DropDownCombo || k == Kind::SimpleCombo;
}
}  // namespace

// Called after each edit of a combo's text. The match is exact, the first of equal items wins, and
// no event is raised.
void Control::MatchList() {
  if (kind() != Kind::DropDownCombo && kind() != Kind::SimpleCombo) return;
  auto& items = list_.items;
  auto it = std::find(items.begin(), items.end(), line_.Text());
  int index = it == items.end() ? -1 : static_cast<int>(it - items.begin());
  if (index == listIndex_) return;
  // SetListIndex moves the caret to the end of the text, which would throw the user out of the
  // middle of a word.
  size_t caret = line_.Caret();
  SetListIndex(index);
  line_.SetCaret(caret);
}

void Control::Type(std::string_view utf8) {
  if (spec_->settings.locked) return;
  if (multi_) {
    if (!multi_->ReplaceSelection(utf8)) Beep();
    return;
  }
  if (!Editable(kind())) return;
  line_.Type(utf8);
  MatchList();
}

void Control::Backspace() {
  if (multi_) return multi_->Backspace();
  if (!Editable(kind())) return;
  line_.Backspace();
  MatchList();
}

void Control::DeleteForward() {
  if (multi_) return multi_->DeleteForward();
  if (!Editable(kind())) return;
  line_.DeleteForward();
  MatchList();
}

void Control::SetCaret(size_t pos) {
  if (multi_) return multi_->MoveCaret(pos, false);
  line_.SetCaret(pos);
}

void Control::CaretLeft() {
  if (multi_) return multi_->Left(false);
  line_.CaretLeft();
}
void Control::CaretRight() {
  if (multi_) return multi_->Right(false);
  line_.CaretRight();
}

// A file list only moves its mark; ListIndex stays as it was. For the others a bad index throws
// before the list closes, and Click comes last, so its procedure finds the list closed and the
// text set.
void Control::Choose(int index) {
  if (kind() == Kind::FileList) {
    list_.Mark(index);
    Raise(Event::Click);
    return;
  }
  SetListIndex(index);
  CloseList();
  Raise(Event::Click);
}

void Control::ScrollTo(int value) {
  const Settings& s = spec_->settings;
  // Clamped first, so SetValue cannot throw for a scroll bar. In a range of 0 to 100, a step of 10
  // from 95 gives 100, and a further step raises no Change. Needs min <= max.
  SetValue(std::clamp(value, s.min, s.max));
}

void Control::ScrollBy(int delta) { ScrollTo(value_ + delta); }

void Control::OpenList() {
  if (list_.items.empty()) return;
  // Counted only when the list really opens, since opening an open list covers nothing new.
  if (!dropped_) ++TheDesktop().generation;
  dropped_ = true;
  // Three items give three rows, twenty give kDropRows. With nothing chosen the first row is
  // marked.
  list_.SetRows(std::min(kDropRows, list_.Count()));
  list_.Mark(listIndex_ >= 0 ? listIndex_ : 0);
}

void Control::CloseList() {
  if (dropped_) ++TheDesktop().generation;
  dropped_ = false;
}

// caption, top and left are declared ahead of spec_, so they are initialised from spec before it
// is moved away.
Form::Form(FormSpec spec, std::vector<ControlSpec> table, std::vector<Binding> bindings,
           void (*load)())
    : caption(spec.caption), top(spec.top), left(spec.left), spec_(std::move(spec)),
      table_(std::move(table)), load_(load) {
  // Each control keeps a pointer to its row, so table_ must not grow or be replaced after this.
  for (const ControlSpec& c : table_) controls_.push_back(std::make_unique<Control>(c, *this));
  for (const Binding& b : bindings) (*this)[b.control].Bind(b.event, b.procedure);
  Registry().push_back(this);
}

void Form::BindFunctionKey(int number, void (*procedure)()) {
  // Bound again at each load: the key keeps one procedure.
  for (auto& [n, bound] : functionKeys_)
    if (n == number) {
      bound = procedure;
      return;
    }
  functionKeys_.emplace_back(number, procedure);
}

bool Form::PressFunctionKey(int number) {
  for (const auto& [n, procedure] : functionKeys_)
    if (n == number) {
      // The procedure may bind another key and so move the entries of functionKeys_; nothing of
      // the entry is read after the call.
      procedure();
      return true;
    }
  return false;
}

std::vector<Form*>& Form::Registry() {
  // Made on first use, so forms that are global objects can register whatever order they are
  // constructed in.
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
  // Leaving a control closes its list, so a list does not stay open over the form without the
  // focus.
  if (focus_ && focus_ != &control) focus_->CloseList();
  focus_ = &control;
}

void Form::FocusNext(bool backwards) {
  std::vector<Control*> order = TabOrder();
  std::vector<Control*> stops;
  // The focused control is taken in even when it is no tab stop, to give the search a place to
  // start from.
  for (Control* c : order)
    if (c->spec().settings.tabStop || c == focus_) stops.push_back(c);
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), focus_);
  size_t i = it == stops.end() ? 0 : static_cast<size_t>(it - stops.begin());
  size_t n = stops.size();
  // The focused control may be a non-stop reached by a click: step past it.
  for (size_t step = 1; step <= n; ++step) {
    // Adding n keeps the unsigned difference from going below zero. With three entries and the
    // focus at 1, one step forwards gives 2 and one backwards gives (1 + 3 - 1) % 3 = 0.
    size_t j = backwards ? (i + n - step) % n : (i + step) % n;
    if (stops[j]->spec().settings.tabStop) {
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
  std::vector<Control*> order = TabOrder();
  focus_ = nullptr;
  for (Control* c : order)
    if (c->spec().settings.tabStop) {
      focus_ = c;
      break;
    }
  for (auto& c : controls_) c->FormLoaded();
  // Set before the load procedure runs, so a Show or Load of this form from inside it does not
  // start the load again.
  loaded_ = true;
  if (load_) load_();
}

void Form::Show() {
  // In front before its Load runs, so a box that the Load raises stands over it.
  visible_ = true;
  TheDesktop().BringToFront(*this);
  Load();
}

// The form stays loaded: its controls keep their values, and the next Show does not run the load
// procedure.
void Form::Hide() {
  visible_ = false;
  TheDesktop().Remove(*this);
}

void Form::Clear() { TheDesktop().repaintAll = true; }

void Form::Unload() {
  Hide();
  for (auto& c : controls_) c->Reset();
  focus_ = nullptr;
  loaded_ = false;
}

void Desktop::BringToFront(Form& form) {
  // A form already in front leaves generation alone, so repeated Show calls do not look like a
  // change.
  if (Active() == &form) return;
  Remove(form);
  shown.push_back(&form);
  ++generation;
}

void Desktop::Remove(Form& form) {
  // remove only shifts the other forms down, in their order, and erase then cuts the tail. A form
  // that is not shown changes nothing.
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
