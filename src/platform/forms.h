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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dir_tree.h"
#include "platform/item_list.h"
#include "platform/line_edit.h"
#include "platform/multiline_text.h"

namespace plat {

enum class Kind {
  Label, TextBox, CommandButton, CheckBox, DropDownCombo, HScrollBar,
  OptionButton, Frame, DirList, FileList, SimpleCombo, MultiLineTextBox,
};
enum class Align { Left, Centre };

// What a table row says beyond name, kind, place, tab and colours.
struct Settings {
  Align align = Align::Left;
  int min = 0, max = 0, smallChange = 1, largeChange = 1, value = 0;
  bool tabStop = true;
  bool locked = false;  // a text box shows its text and takes no typing
  bool cancel = false;  // the command button that Esc presses
  std::string in;  // the frame that holds the control; empty for the form itself

  Settings In(std::string frame) const { Settings s = *this; s.in = std::move(frame); return s; }
  Settings NoTabStop() const { Settings s = *this; s.tabStop = false; return s; }
  Settings Locked() const { Settings s = *this; s.locked = true; return s; }
  Settings CancelButton() const { Settings s = *this; s.cancel = true; return s; }
};
inline Settings Centred() { Settings s; s.align = Align::Centre; return s; }
inline Settings LeftAligned() { return Settings(); }
inline Settings Unchecked() { return Settings(); }
inline Settings SingleLineBordered() { return Settings(); }
inline Settings DropDown() { return Settings(); }
inline Settings Plain() { return Settings(); }
inline Settings BothScrollBarsBordered() { return Settings(); }
// An option button's Value is -1 when it is the chosen one of its group.
constexpr int kOptionChosen = -1;
inline Settings Chosen() { Settings s; s.value = kOptionChosen; return s; }
inline Settings NotChosen() { return Settings(); }
inline Settings AllFiles() { return Settings(); }
inline Settings Simple() { return Settings(); }
inline Settings ScrollRange(int min, int max, int smallChange, int largeChange, int value) {
  Settings s;
  s.min = min; s.max = max; s.smallChange = smallChange; s.largeChange = largeChange; s.value = value;
  return s;
}

constexpr int kNoColour = -1;

struct ControlSpec {
  std::string name;
  Kind kind;
  int top, left, height, width;
  int tab;
  int back, fore;
  std::string caption;  // the caption, or the initial text of a text box or combo
  Settings settings;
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
  bool TakesFocus() const;
  // The option buttons of this option's container, itself among them, in table order.
  std::vector<Control*> OptionGroup() const;

  // Properties, with the platform's rules in their setters.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Text() const { return multi_ ? multi_->Text() : line_.Text(); }
  void SetText(std::string text);
  // The selection of a multi-line text box, in bytes; other text boxes
  // have none and give the caret with a length of 0.
  size_t SelStart() const { return multi_ ? multi_->SelStart() : line_.Caret(); }
  size_t SelLength() const { return multi_ ? multi_->SelLength() : 0; }
  std::string SelText() const { return multi_ ? multi_->SelText() : std::string(); }
  void SetSelStart(size_t pos);
  void SetSelLength(size_t length);
  int Value() const { return value_; }
  void SetValue(int value);  // a scroll bar raises Change when it changes
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int index);  // puts the item into Text
  // A directory list's directory: absolute and physical, as getcwd gives it.
  // Setting a different one raises Change; a directory that is not there
  // throws and changes nothing.
  // A file list's directory (empty: the current one), listing its regular,
  // non-hidden files in byte order; one that cannot be listed leaves the list
  // empty and throws std::system_error with the system's reason.
  const std::string& Path() const { return kind() == Kind::FileList ? path_ : dir_.Path(); }
  void SetPath(const std::string& path);
  int ListCount() const { return list_.Count(); }
  const std::string& List(int index) const { return list_.items.at(static_cast<size_t>(index)); }
  void AddItem(std::string item) { list_.items.push_back(std::move(item)); }
  void RemoveItem(int index);  // 0 to count - 1

  // A user's acts.
  void Click();                     // press, toggle, choose an option
  void Open(int row);               // open the directory of a directory list's row
  void Type(std::string_view utf8); // insert at the caret
  void Backspace();
  void DeleteForward();
  void Choose(int index);           // pick a list item; a file list's Click
  void ScrollBy(int delta);         // move a scroll bar, clamped to its range
  void ScrollTo(int value);

  // The caret of an editable text, in bytes; it steps over UTF-8 sequences.
  size_t Caret() const { return multi_ ? multi_->Caret() : line_.Caret(); }
  void SetCaret(size_t pos);
  void CaretLeft();
  void CaretRight();

  // A file list's marked name, empty when none is.
  std::string FileName() const;

  // The items with the marked one and the rows shown.
  ItemList& Items() { return list_; }
  const ItemList& Items() const { return list_; }

  // A drop-down combo's list opens below it, at most this many rows high.
  bool Dropped() const { return dropped_; }
  // An open list lies over what is below it: opening and closing it changes
  // what a press lands on, as a box coming or going does.
  void OpenList();
  void CloseList();
  static constexpr int kDropRows = 8;

  // The one-line text of a text box or a combo's edit field.
  const LineEdit& Line() const { return line_; }

  // The lines, caret and selection of a multi-line text box (only that kind).
  MultiLineText& Lines() { return *multi_; }
  const MultiLineText& Lines() const { return *multi_; }

  void Bind(Event event, std::function<void()> proc);
  void Reset();  // back to the design state
  void FormLoaded();  // a directory list reads the current directory

 private:
  void Raise(Event event);
  void ClearOtherOptions();
  void ListFiles(const std::string& dir);
  // A combo whose text equals an item has that item chosen, else none.
  void MatchList();
  const ControlSpec* spec_;
  Form* form_;
  std::string caption_, path_;
  LineEdit line_;
  int value_ = 0;
  int listIndex_ = -1;
  ItemList list_;
  DirTree dir_;
  std::unique_ptr<MultiLineText> multi_;
  bool dropped_ = false;
  std::function<void()> click_, change_;
};

struct FormSpec {
  std::string name, caption;
  int top, left, height, width;
  int borderStyle;
  int back, fore;
};

// An event procedure bound to a control of a table.
struct Binding {
  std::string control;
  Event event;
  void (*procedure)();
};

class Form {
 public:
  Form(FormSpec spec, std::vector<ControlSpec> table, std::vector<Binding> bindings,
       void (*load)());
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormSpec& spec() const { return spec_; }
  const std::string& name() const { return spec_.name; }
  std::string caption;
  int top, left;
  // The form's keys beyond its table, in one line that the look shows under
  // the form where the screen has a row for it; empty for none.
  std::string keyList;
  int Height() const { return spec_.height; }
  int Width() const { return spec_.width; }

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

  // Keys beyond the form's table (F2, F3), bound by the program: the key
  // presses nothing where the form has not bound it.
  void BindFunctionKey(int number, void (*procedure)());
  bool PressFunctionKey(int number);

 private:
  std::vector<Control*> TabOrder() const;
  static std::vector<Form*>& Registry();
  FormSpec spec_;
  std::vector<ControlSpec> table_;
  void (*load_)();
  std::vector<std::pair<int, void (*)()>> functionKeys_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  bool loaded_ = false, visible_ = false;
};

// The shown forms in the order they were last brought to the front (front
// last), the screen-wide colour table, and whether the program has ended.
struct Desktop {
  std::vector<Form*> shown;
  std::array<int, 18> colours{};
  bool ended = false;
  bool repaintAll = false;  // the next frame is painted whole
  // Changes whenever a form or a modal box comes, goes or comes to the front.
  uint64_t generation = 0;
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
