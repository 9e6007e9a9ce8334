// The modal message box and the input box: their layout, their drawing and
// their keys and clicks. The input box is a message box with a field to type
// in above its buttons.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/line_edit.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace look {

class MessageBoxView {
 public:
  MessageBoxView(const std::string& text, int style, std::string title);
  // OK and Cancel under the prompt and the field, which has the focus.
  static MessageBoxView InputBox(const std::string& prompt, std::string title);

  // The form the box belongs to: the box stands centred on it, as far as
  // the screen lets it. Without one it is centred on the screen.
  void CentreOn(const plat::Form* form) { over_ = form; }
  // Fitted to a screen of that size.
  Rect Frame(int cols, int rows) const;
  // Whether a screen of that size shows every line of the text, none cut
  // for want of rows.
  bool ShowsAll(int cols, int rows) const;
  void Draw(Grid& grid, const plat::Desktop& desktop) const;
  // The result once the box is closed by this input.
  std::optional<int> Handle(const Input& in, int cols, int rows);

  // The whole text, however much of it the screen shows.
  const std::vector<std::string>& Lines() const { return lines_; }
  int FocusedButton() const { return focus_; }
  bool FieldFocused() const { return hasField_ && focus_ < 0; }
  // What was typed into the input box's field.
  const std::string& Typed() const { return field_.Text(); }

 private:
  struct Button {
    std::string caption;
    int result;
    int Width() const { return static_cast<int>(caption.size()) + 4; }  // "[ " and " ]"
  };
  // What a screen of that size shows of the box: inside the screen, as long
  // as its buttons fit across it.
  struct Layout {
    Rect frame;
    std::string title;
    std::vector<std::string> lines;
  };
  Layout Fit(int cols, int rows) const;
  // The cells across and the rows that a screen of that size leaves the text.
  static int TextWidth(int cols) { return cols - 4; }  // inside the border and a blank on each side
  int TextRows(int rows) const;
  Rect ButtonRect(const Rect& frame, size_t index) const;
  Rect FieldRect(const Rect& frame) const;
  int ButtonsWidth() const;
  void MoveFocus(int delta);
  std::vector<std::string> lines_;
  std::string title_;
  std::vector<Button> buttons_;
  int focus_ = 0;  // a button, or -1 for the field
  int armed_ = -1;  // the button pressed, which a release over it presses
  int escapeResult_;
  bool hasField_ = false;
  plat::LineEdit field_;
  const plat::Form* over_ = nullptr;
};

}  // namespace look
