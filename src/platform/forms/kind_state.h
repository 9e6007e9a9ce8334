// What a control holds and can do, by its kind. Control keeps one of these
// and hands every property and act to it; a kind answers only what it has
// and refuses the rest, so a property set on the wrong control fails loudly
// instead of going nowhere.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

class Control;
class ItemList;
class LineEdit;
class MultiLineText;
struct ControlSpec;
enum class Event;

// A property or act asked of a control whose kind lacks it.
class NoSuchProperty : public std::logic_error {
 public:
  NoSuchProperty(const std::string& control, const std::string& property)
      : std::logic_error(control + " has no " + property), control_(control), property_(property) {}
  const std::string& control() const { return control_; }
  const std::string& property() const { return property_; }

 private:
  std::string control_, property_;
};

class KindState {
 public:
  explicit KindState(Control& owner) : owner_(owner) {}
  virtual ~KindState() = default;
  KindState(const KindState&) = delete;
  KindState& operator=(const KindState&) = delete;

  // Back to the design state of the table row.
  virtual void Reset() = 0;
  virtual void FormLoaded() {}
  virtual bool TakesFocus() const { return true; }

  virtual const std::string& Caption() const { Refuse("Caption"); }
  virtual void SetCaption(std::string) { Refuse("Caption"); }
  virtual const std::string& Text() const { Refuse("Text"); }
  virtual void SetText(std::string) { Refuse("Text"); }
  virtual size_t SelStart() const { Refuse("SelStart"); }
  virtual void SetSelStart(size_t) { Refuse("SelStart"); }
  virtual size_t SelLength() const { Refuse("SelLength"); }
  virtual void SetSelLength(size_t) { Refuse("SelLength"); }
  virtual std::string SelText() const { Refuse("SelText"); }
  virtual int Value() const { Refuse("Value"); }
  virtual void SetValue(int) { Refuse("Value"); }
  virtual int ListIndex() const { Refuse("ListIndex"); }
  virtual void SetListIndex(int) { Refuse("ListIndex"); }
  virtual const std::string& Path() const { Refuse("Path"); }
  virtual void SetPath(const std::string&) { Refuse("Path"); }
  virtual int ListCount() const { Refuse("ListCount"); }
  virtual const std::string& List(int) const { Refuse("List"); }
  virtual void AddItem(std::string) { Refuse("AddItem"); }
  virtual void RemoveItem(int) { Refuse("RemoveItem"); }
  virtual std::string FileName() const { Refuse("FileName"); }

  // The kind's own part of a click, before the Click event.
  virtual void Click() {}
  virtual void Open(int) { Refuse("Open"); }
  virtual void Type(std::string_view) { Refuse("Type"); }
  virtual void Backspace() { Refuse("Backspace"); }
  virtual void DeleteForward() { Refuse("DeleteForward"); }
  virtual size_t Caret() const { Refuse("Caret"); }
  virtual void MoveCaret(size_t, bool) { Refuse("Caret"); }
  virtual void CaretLeft(bool) { Refuse("Caret"); }
  virtual void CaretRight(bool) { Refuse("Caret"); }
  virtual void SelectAll() { Refuse("SelectAll"); }
  virtual void Choose(int) { Refuse("Choose"); }
  virtual void ScrollTo(int) { Refuse("Scroll"); }
  virtual bool Dropped() const { return false; }
  virtual void OpenList() { Refuse("OpenList"); }
  virtual void CloseList() {}

  // What the look draws and moves.
  virtual ItemList& Items() { Refuse("Items"); }
  virtual const LineEdit& Line() const { Refuse("Line"); }
  virtual MultiLineText& Lines() { Refuse("Lines"); }

 protected:
  [[noreturn]] void Refuse(const char* property) const;
  const ControlSpec& spec() const;
  void Raise(Event event);
  Control& owner_;
};

// The state of the control's kind, in its design state.
std::unique_ptr<KindState> MakeKindState(Control& owner);

}  // namespace plat
