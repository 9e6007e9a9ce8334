// A one-line field's text, its caret and the first byte it shows: what the
// text boxes, the combos' edit fields and the input box's field share.
// Positions count bytes; the caret steps over whole UTF-8 sequences.
#pragma once
#include <string>
#include <string_view>

namespace plat {

class LineEdit {
 public:
  const std::string& Text() const { return text_; }
  // The caret stays where it was, or at the new end if that comes first.
  void SetText(std::string text);
  size_t Caret() const { return caret_; }
  // Never inside a UTF-8 sequence.
  void SetCaret(size_t pos);

  void Type(std::string_view utf8);  // at the caret
  void Backspace();                  // the character before the caret
  void DeleteForward();              // the character at the caret
  void CaretLeft();
  void CaretRight();

  // The first byte shown in a field narrower than the text; kept by the look.
  mutable size_t viewStart = 0;

 private:
  std::string text_;
  size_t caret_ = 0;
};

}  // namespace plat
