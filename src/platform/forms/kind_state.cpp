#include "platform/forms/kind_state.h"

#include <algorithm>
#include <system_error>

#include "platform/files/files.h"
#include "platform/forms/dir_tree.h"
#include "platform/forms/forms.h"
#include "platform/forms/frontend.h"
#include "platform/forms/item_list.h"
#include "platform/forms/line_edit.h"
#include "platform/forms/multiline_text.h"
#include "platform/forms/scroll_value.h"

namespace plat {

void KindState::Refuse(const char* property) const { throw NoSuchProperty(owner_.name(), property); }

const ControlSpec& KindState::spec() const { return owner_.spec(); }

void KindState::Raise(Event event) { owner_.Raise(event); }

namespace {

class Captioned : public KindState {
 public:
  using KindState::KindState;
  void Reset() override { caption_ = spec().caption; }
  const std::string& Caption() const override { return caption_; }
  void SetCaption(std::string caption) override { caption_ = std::move(caption); }

 private:
  std::string caption_;
};

// Labels and frames: a caption that never takes the focus.
class Decoration : public Captioned {
 public:
  using Captioned::Captioned;
  bool TakesFocus() const override { return false; }
};

// A check box or an option button: a caption and a value from its row.
class Toggle : public Captioned {
 public:
  using Captioned::Captioned;
  void Reset() override {
    Captioned::Reset();
    value_ = spec().options.value;
  }
  int Value() const override { return value_; }

 protected:
  int value_ = 0;
};

class CheckBoxState : public Toggle {
 public:
  using Toggle::Toggle;
  void SetValue(int value) override {
    if (value != 0 && value != 1) throw std::out_of_range(owner_.name() + ": value out of range");
    value_ = value;
  }
  void Click() override { value_ = value_ ? 0 : 1; }
};

// Choosing an option clears the others of its container.
class OptionState : public Toggle {
 public:
  using Toggle::Toggle;
  void SetValue(int value) override {
    if (value != kOptionChosen && value != 0)
      throw std::out_of_range(owner_.name() + ": value out of range");
    if (value == kOptionChosen)
      for (Control* other : owner_.OptionGroup())
        if (other != &owner_) other->SetValue(0);
    value_ = value;
  }
  void Click() override { SetValue(kOptionChosen); }
};

class ScrollBarState : public KindState {
 public:
  using KindState::KindState;
  void Reset() override {
    const RowOptions& o = spec().options;
    value_ = ScrollValue(o.min, o.max, o.value);
  }
  int Value() const override { return value_.Get(); }
  // A change of value raises Change.
  void SetValue(int value) override {
    if (!value_.Holds(value)) throw std::out_of_range(owner_.name() + ": value out of range");
    if (value_.Set(value)) Raise(Event::Change);
  }
  void ScrollTo(int value) override { SetValue(value_.Clamped(value)); }

 private:
  ScrollValue value_{0, 0, 0};
};

// A one-line text box. Its selection is the user's, made by keys; its
// SelStart is where that begins, the caret when nothing is selected.
class TextBoxState : public KindState {
 public:
  using KindState::KindState;
  void Reset() override {
    line_ = LineEdit();
    line_.SetWidth(FieldCells());
    line_.SetText(spec().caption);
  }
  const std::string& Text() const override { return line_.Text(); }
  void SetText(std::string text) override { line_.SetText(std::move(text)); }
  size_t SelStart() const override { return line_.SelStart(); }
  void SetSelStart(size_t pos) override { line_.SetCaret(pos); }
  size_t Caret() const override { return line_.Caret(); }
  void MoveCaret(size_t pos, bool extend) override { line_.MoveCaret(pos, extend); }
  void CaretLeft(bool extend) override { line_.CaretLeft(extend); }
  void CaretRight(bool extend) override { line_.CaretRight(extend); }
  void SelectAll() override { line_.SelectAll(); }
  // Typing past the limit is refused with a beep.
  void Type(std::string_view utf8) override {
    if (!line_.Type(utf8)) return Beep();
    Edited();
  }
  void Backspace() override {
    line_.Backspace();
    Edited();
  }
  void DeleteForward() override {
    line_.DeleteForward();
    Edited();
  }
  const LineEdit& Line() const override { return line_; }

 protected:
  virtual int FieldCells() const { return spec().options.bordered ? spec().width - 2 : spec().width; }
  virtual void Edited() {}
  LineEdit line_;
};

// A kind that shows items: its ListCount and List are what it lists.
template <class Base>
class Listing : public Base {
 public:
  using Base::Base;
  int ListCount() const override { return list_.Count(); }
  const std::string& List(int index) const override { return list_.items.at(static_cast<size_t>(index)); }
  ItemList& Items() override { return list_; }

 protected:
  ItemList list_;
};

// An edit field with a list: dropped below it on demand, or always open
// under it (a simple combo).
class ComboState : public Listing<TextBoxState> {
 public:
  ComboState(Control& owner, bool alwaysOpen) : Listing(owner), alwaysOpen_(alwaysOpen) {}
  void Reset() override {
    TextBoxState::Reset();
    list_.Clear();
    listIndex_ = -1;
    dropped_ = false;
    if (alwaysOpen_) list_.SetRows(spec().height - 1);
  }
  int ListIndex() const override { return listIndex_; }
  // Puts the item into Text.
  void SetListIndex(int index) override {
    if (index < -1 || index >= list_.Count()) throw std::out_of_range(owner_.name() + ": list index");
    listIndex_ = index;
    if (index >= 0) {
      line_.SetText(list_.items[static_cast<size_t>(index)]);
      line_.SetCaret(line_.Text().size());
    }
    if (!alwaysOpen_) return;
    if (index >= 0) list_.Mark(index);
    else list_.Unmark();
  }
  void AddItem(std::string item) override { list_.items.push_back(std::move(item)); }
  void RemoveItem(int index) override {
    if (index < 0 || index >= list_.Count()) throw std::out_of_range(owner_.name() + ": list index");
    list_.Remove(index);
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
  }
  void Choose(int index) override {
    SetListIndex(index);
    CloseList();
    Raise(Event::Click);
  }
  bool Dropped() const override { return dropped_; }
  // An open list lies over what is below it: opening and closing it changes
  // what a press lands on, as a box coming or going does.
  void OpenList() override {
    if (alwaysOpen_) Refuse("OpenList");
    if (list_.items.empty()) return;
    if (!dropped_) ++TheDesktop().generation;
    dropped_ = true;
    list_.SetRows(std::min(Control::kDropRows, list_.Count()));
    list_.Mark(listIndex_ >= 0 ? listIndex_ : 0);
  }
  void CloseList() override {
    if (dropped_) ++TheDesktop().generation;
    dropped_ = false;
  }

 private:
  // A drop-down combo's arrow takes the last cell.
  int FieldCells() const override { return alwaysOpen_ ? spec().width : spec().width - 1; }
  // A text that equals an item has that item chosen, else none.
  void Edited() override {
    auto it = std::find(list_.items.begin(), list_.items.end(), line_.Text());
    int index = it == list_.items.end() ? -1 : static_cast<int>(it - list_.items.begin());
    if (index == listIndex_) return;
    size_t caret = line_.Caret();
    SetListIndex(index);
    line_.SetCaret(caret);
  }
  bool alwaysOpen_;
  int listIndex_ = -1;
  bool dropped_ = false;
};

class MultiLineState : public KindState {
 public:
  using KindState::KindState;
  void Reset() override { text_.SetText(spec().caption); }
  const std::string& Text() const override { return text_.Text(); }
  void SetText(std::string text) override { text_.SetText(std::move(text)); }
  size_t SelStart() const override { return text_.SelStart(); }
  void SetSelStart(size_t pos) override { text_.SetSelStart(pos); }
  size_t SelLength() const override { return text_.SelLength(); }
  void SetSelLength(size_t length) override { text_.SetSelLength(length); }
  std::string SelText() const override { return text_.SelText(); }
  size_t Caret() const override { return text_.Caret(); }
  void MoveCaret(size_t pos, bool extend) override { text_.MoveCaret(pos, extend); }
  void CaretLeft(bool extend) override { text_.Left(extend); }
  void CaretRight(bool extend) override { text_.Right(extend); }
  // Typing past the limit is refused with a beep.
  // A locked one takes no typing, no paste and no deleting.
  void Type(std::string_view utf8) override {
    if (!Locked() && !text_.ReplaceSelection(utf8)) Beep();
  }
  void Backspace() override {
    if (!Locked()) text_.Backspace();
  }
  void DeleteForward() override {
    if (!Locked()) text_.DeleteForward();
  }
  MultiLineText& Lines() override { return text_; }

 private:
  bool Locked() const { return spec().options.locked; }
  MultiLineText text_;
};

// Its directory, absolute and physical. Setting a different one raises
// Change; a directory that is not there throws and changes nothing.
class DirectoryListState : public Listing<KindState> {
 public:
  using Listing::Listing;
  void Reset() override { dir_.Clear(list_); }
  void FormLoaded() override {
    list_.SetRows(spec().height - 2);  // inside its border
    dir_.Read(CurrentDirectory(), list_);
  }
  const std::string& Path() const override { return dir_.Path(); }
  void SetPath(const std::string& path) override {
    std::string before = dir_.Path();
    if (!dir_.Read(path, list_)) throw std::invalid_argument(owner_.name() + ": no directory " + path);
    if (dir_.Path() != before) Raise(Event::Change);
  }
  // Opening the shown directory itself chooses it too; one that vanished
  // while listed drops out of the rows.
  void Open(int row) override {
    std::string dir = dir_.RowPath(row);
    if (dir.empty()) return;
    if (!dir_.Read(dir, list_)) {
      dir_.Read(dir_.Path(), list_);
      return;
    }
    Raise(Event::Change);
  }

 private:
  DirTree dir_;
};

// Its directory (empty: the current one), listing its regular, non-hidden
// files in byte order; one that cannot be listed leaves the list empty and
// throws std::system_error with the system's reason.
class FileListBoxState : public Listing<KindState> {
 public:
  using Listing::Listing;
  void Reset() override {
    path_.clear();
    list_.Clear();
    list_.SetRows(spec().height - 2);
  }
  const std::string& Path() const override { return path_; }
  void SetPath(const std::string& dir) override {
    path_ = dir;
    list_.Clear();
    int error = 0;
    list_.items = RegularFiles(path_.empty() ? "." : path_, error);
    if (error) throw std::system_error(error, std::generic_category(), path_);
  }
  // The marked name, empty when none is.
  std::string FileName() const override {
    int marked = list_.Marked();
    return marked < 0 ? std::string() : list_.items[static_cast<size_t>(marked)];
  }
  void Choose(int index) override {
    list_.Mark(index);
    Raise(Event::Click);
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<KindState> MakeKindState(Control& owner) {
  switch (owner.kind()) {
    case Kind::Label: case Kind::Frame: return std::make_unique<Decoration>(owner);
    case Kind::CommandButton: return std::make_unique<Captioned>(owner);
    case Kind::CheckBox: return std::make_unique<CheckBoxState>(owner);
    case Kind::OptionButton: return std::make_unique<OptionState>(owner);
    case Kind::HScrollBar: return std::make_unique<ScrollBarState>(owner);
    case Kind::TextBox: return std::make_unique<TextBoxState>(owner);
    case Kind::DropDownCombo: return std::make_unique<ComboState>(owner, false);
    case Kind::SimpleCombo: return std::make_unique<ComboState>(owner, true);
    case Kind::MultiLineTextBox: return std::make_unique<MultiLineState>(owner);
    case Kind::DirectoryList: return std::make_unique<DirectoryListState>(owner);
    case Kind::FileListBox: return std::make_unique<FileListBoxState>(owner);
  }
  throw std::logic_error(owner.name() + ": unknown kind");
}

}  // namespace plat
