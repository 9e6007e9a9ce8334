// A one-line field's text, its caret and the first byte it shows: what the
// text boxes, the combos' edit fields and the input box's field share.
// Positions count bytes; the caret steps over whole UTF-8 sequences. The
// field shows one cell per character; every edit and caret move scrolls it
// so that the caret stays inside its width.
#pragma once
#include <limits>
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

  // Whether that many bytes more keep the text within kTextLimit.
  bool Fits(size_t bytes) const;
  // At the caret; false, changing nothing, where the text would not fit.
  bool Type(std::string_view utf8);
  void Backspace();                  // the character before the caret
  void DeleteForward();              // the character at the caret
  void CaretLeft();
  void CaretRight();

  int Width() const { return width_; }
  void SetWidth(int cells);
  // The first byte shown in a field narrower than the text.
  size_t ViewStart() const { return viewStart_; }

 private:
  void FollowCaret();
  std::string text_;
  size_t caret_ = 0;
  int width_ = std::numeric_limits<int>::max();  // until the field is placed
  size_t viewStart_ = 0;
};

// The first byte a field of width cells shows so that the caret stays
// inside: start where it was, or as little further as the caret needs.
size_t ViewStartFor(std::string_view utf8, size_t start, size_t caret, int width);

}  // namespace plat
