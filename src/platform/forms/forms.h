// The forms runtime: forms built from control tables, the control kinds with
// their properties and events, focus and tab order, and the desktop of shown
// forms. A user's act (click, type, choose, scroll) is one call here, whoever
// makes it: the look turns keys and mouse into these calls, tests make them
// directly.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/item_list.h"
#include "platform/forms/kind_state.h"
#include "platform/forms/line_edit.h"
#include "platform/forms/multiline_text.h"

namespace plat {

enum class Kind {
  Label, TextBox, CommandButton, CheckBox, DropDownCombo, HScrollBar,
  OptionButton, Frame, DirectoryList, FileListBox, SimpleCombo, MultiLineTextBox,
};
enum class Align { Left, Centre };

// What a table row says beyond name, kind, place, tab and colours.
struct RowOptions {
  Align align = Align::Left;
  bool bordered = false;  // a text box with a border round its one line
  int min = 0, max = 0, smallChange = 1, largeChange = 1, value = 0;
  bool tabStop = true;
  bool locked = false;  // a multi-line text box shows its text and takes no typing
  bool cancel = false;  // the command button that Esc presses
  std::string in;  // the frame that holds the control; empty for the form itself

  RowOptions In(std::string frame) const { RowOptions o = *this; o.in = std::move(frame); return o; }
  RowOptions NoTabStop() const { RowOptions o = *this; o.tabStop = false; return o; }
};
inline RowOptions Aligned(Align align) { RowOptions o; o.align = align; return o; }
inline RowOptions Centred() { return Aligned(Align::Centre); }
inline RowOptions LeftAligned() { return Aligned(Align::Left); }
inline RowOptions SingleLineBordered() { RowOptions o; o.bordered = true; return o; }
inline RowOptions Locked() { RowOptions o; o.locked = true; return o; }
inline RowOptions CancelButton() { RowOptions o; o.cancel = true; return o; }
inline RowOptions WithValue(int value) { RowOptions o; o.value = value; return o; }
inline RowOptions Unchecked() { return WithValue(0); }
// An option button's Value is -1 when it is the chosen one of its group.
constexpr int kOptionChosen = -1;
inline RowOptions Chosen() { return WithValue(kOptionChosen); }
inline RowOptions NotChosen() { return WithValue(0); }
inline RowOptions ScrollRange(int min, int max, int smallChange, int largeChange, int value) {
  RowOptions o = WithValue(value);
  o.min = min; o.max = max; o.smallChange = smallChange; o.largeChange = largeChange;
  return o;
}

constexpr int kNoColour = -1;

struct ControlSpec {
  std::string name;
  Kind kind;
  int top, left, height, width;
  int tab;
  int back, fore;
  std::string caption;  // the caption, or the initial text of a text box or combo
  RowOptions options = {};  // none where the row gives none
};

enum class Event { Click, Change };

class Form;

class Control {
 public:
  Control(const ControlSpec& spec, Form& form);

  const ControlSpec& spec() const { return *spec_; }
  const std::string& name() const { return spec_->name; }
  Kind kind() const { return spec_->kind; }
  Form& form() const { return *form_; }
  bool TakesFocus() const { return state_->TakesFocus(); }
  // The option buttons of this option's container, itself among them, in table order.
  std::vector<Control*> OptionGroup() const;

  // Properties by their table names, with the platform's rules in their
  // setters. One that the control's kind lacks throws NoSuchProperty.
  const std::string& Caption() const { return state_->Caption(); }
  void SetCaption(std::string caption) { Touch(); state_->SetCaption(std::move(caption)); }
  const std::string& Text() const { return state_->Text(); }
  void SetText(std::string text) { Touch(); state_->SetText(std::move(text)); }
  // The selection, in bytes. A one-line text box's SelStart is where its
  // selection begins (the caret when none); its SelLength is refused.
  size_t SelStart() const { return state_->SelStart(); }
  void SetSelStart(size_t pos) { Touch(); state_->SetSelStart(pos); }
  size_t SelLength() const { return state_->SelLength(); }
  void SetSelLength(size_t length) { Touch(); state_->SetSelLength(length); }
  std::string SelText() const { return state_->SelText(); }
  int Value() const { return state_->Value(); }
  void SetValue(int value) { Touch(); state_->SetValue(value); }  // a scroll bar raises Change when it changes
  int ListIndex() const { return state_->ListIndex(); }
  void SetListIndex(int index) { Touch(); state_->SetListIndex(index); }  // puts the item into Text
  // A directory list's or a file list's directory.
  const std::string& Path() const { return state_->Path(); }
  void SetPath(const std::string& path) { Touch(); state_->SetPath(path); }
  int ListCount() const { return state_->ListCount(); }
  const std::string& List(int index) const { return state_->List(index); }
  void AddItem(std::string item) { Touch(); state_->AddItem(std::move(item)); }
  void RemoveItem(int index) { Touch(); state_->RemoveItem(index); }  // 0 to count - 1
  // A file list's marked name, empty when none is.
  std::string FileName() const { return state_->FileName(); }

  // A user's acts.
  void Click();                     // press, toggle, choose an option
  void Open(int row) { Touch(); state_->Open(row); }  // open the directory of a directory list's row
  void Type(std::string_view utf8) { Touch(); state_->Type(utf8); }  // insert at the caret
  void Backspace() { Touch(); state_->Backspace(); }
  void DeleteForward() { Touch(); state_->DeleteForward(); }
  void Choose(int index) { Touch(); state_->Choose(index); }  // pick a list item; a file list's Click
  void ScrollBy(int delta) { ScrollTo(Value() + delta); }  // clamped to the bar's range
  void ScrollTo(int value) { Touch(); state_->ScrollTo(value); }

  // The caret of an editable text, in bytes; it steps over UTF-8 sequences.
  // A move with extend selects from where the selection began to the caret.
  size_t Caret() const { return state_->Caret(); }
  void SetCaret(size_t pos) { Touch(); state_->MoveCaret(pos, false); }
  void MoveCaret(size_t pos, bool extend) { Touch(); state_->MoveCaret(pos, extend); }
  void CaretLeft(bool extend) { Touch(); state_->CaretLeft(extend); }
  void CaretRight(bool extend) { Touch(); state_->CaretRight(extend); }
  // The whole text of a one-line field.
  void SelectAll() { Touch(); state_->SelectAll(); }

  // The items of a list or combo, with the marked one and the rows shown.
  ItemList& Items() { Touch(); return state_->Items(); }
  const ItemList& Items() const { return state_->Items(); }

  // A drop-down combo's list opens below it, at most this many rows high.
  bool Dropped() const { return state_->Dropped(); }
  void OpenList() { Touch(); state_->OpenList(); }
  void CloseList() { Touch(); state_->CloseList(); }
  static constexpr int kDropRows = 8;

  // The one-line text of a text box or a combo's edit field.
  const LineEdit& Line() const { return state_->Line(); }

  // The lines, caret and selection of a multi-line text box.
  MultiLineText& Lines() { Touch(); return state_->Lines(); }
  const MultiLineText& Lines() const { return state_->Lines(); }

  void Bind(Event event, std::function<void()> proc);
  void Reset() { Touch(); state_->Reset(); }  // back to the design state
  void FormLoaded() { Touch(); state_->FormLoaded(); }  // a directory list reads the current directory

  // Whether the control may look other than when it was last drawn: every
  // setter and act, and every hold of its items or lines that could change
  // them, marks it; the look clears the mark once it has drawn it.
  bool Changed() const { return changed_; }
  void Drawn() { changed_ = false; }

 private:
  friend class KindState;
  void Raise(Event event);
  void Touch() { changed_ = true; }
  const ControlSpec* spec_;
  Form* form_;
  std::unique_ptr<KindState> state_;
  std::function<void()> click_, change_;
  bool changed_ = true;
};

struct FormSpec {
  std::string name, caption;
  int top, left, height, width;
  int borderStyle;
  int back, fore;
};

// The terminal's size in cells.
struct ScreenSize {
  int cols = 80, rows = 25;
};

// An event procedure bound to a control of a table.
struct Binding {
  std::string control;
  Event event;
  void (*procedure)();
};

// Keys a form may bind beyond its table, each to a procedure of its own.
enum class FormKey { F1, F2, F3, CtrlF, CtrlG, CtrlZ, CtrlY, CtrlS, CtrlR, CtrlHome, CtrlRightBracket };
struct KeyBinding {
  FormKey key;
  void (*procedure)();
};

class Form {
 public:
  // keyList names the bound keys in one line that the look shows in the
  // form's bottom border; empty for none. status, where a form has one, is
  // asked at every paint for what the look shows at that border's right end.
  Form(FormSpec spec, std::vector<ControlSpec> table, std::vector<Binding> bindings,
       void (*load)(), std::vector<KeyBinding> keys = {}, std::string keyList = {},
       std::string (*status)() = nullptr);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormSpec& spec() const { return spec_; }
  const std::string& name() const { return spec_.name; }
  std::string caption;
  int top, left;
  const std::string keyList;
  std::string (*const status)();
  int Height() const { return spec_.height; }
  int Width() const { return spec_.width; }
  // top and left count from the desktop's corner; once a Load places the
  // form by the screen's size, from the screen's corner instead. PlacedOn
  // is the size of the screen it was placed on, if it was.
  void PlaceOnScreen(int row, int col);
  const std::optional<ScreenSize>& PlacedOn() const { return placedOn_; }

  bool Loaded() const { return loaded_; }
  bool Visible() const { return visible_; }
  void Load();
  void Show();
  void Hide();
  void Clear();
  void Unload();

  Control& operator[](std::string_view name);
  std::vector<std::unique_ptr<Control>>& Controls() { return controls_; }
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Every form of the program, loaded or not.
  static const std::vector<Form*>& All();

  Control* Focused() const { return focus_; }
  void SetFocus(Control& control);
  void FocusNext(bool backwards);

  // Runs the procedure bound to the key; a key the form has not bound
  // presses nothing.
  bool PressKey(FormKey key);
  bool Binds(FormKey key) const;

 private:
  std::vector<Control*> TabOrder() const;
  static std::vector<Form*>& Registry();
  FormSpec spec_;
  std::vector<ControlSpec> table_;
  void (*load_)();
  std::vector<KeyBinding> keys_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  bool loaded_ = false, visible_ = false;
  std::optional<ScreenSize> placedOn_;
};

// The shown forms in the order they were last brought to the front (front
// last), the screen they are shown on, the screen-wide colour table, and
// whether the program has ended.
struct Desktop {
  std::vector<Form*> shown;
  ScreenSize screen;
  std::array<int, 18> colours{};
  bool ended = false;
  bool repaintAll = false;  // the next frame is painted whole
  // Changes whenever a form or a modal box comes, goes or comes to the front.
  uint64_t generation = 0;
  // The button a press armed, as what was in front then: a release over it clicks it.
  const void* armed = nullptr;
  uint64_t armedFront = 0;
  static Desktop Initial();
  Form* Active() const { return shown.empty() ? nullptr : shown.back(); }
  void BringToFront(Form& form);
  void Remove(Form& form);
};
Desktop& TheDesktop();

// Colour table entries with a meaning.
constexpr int kAccessKeyColour = 0;
constexpr int kTitleBack = 16;
constexpr int kTitleFore = 17;

// Ends the event loop: the program ends when the current procedure returns.
void EndProgram();

}  // namespace plat
