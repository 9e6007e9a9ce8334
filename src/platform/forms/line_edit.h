// A one-line field's text, its caret, its selection and the first byte it
// shows: what the text boxes, the combos' edit fields and the input box's
// field share. Positions count bytes; the caret steps over whole UTF-8
// sequences. The selection runs from an anchor to the caret; typing or
// deleting takes it away first. The field shows one cell per character;
// every edit and caret move scrolls it so that the caret stays inside its
// width.
#pragma once
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class LineEdit {
 public:
  const std::string& Text() const { return text_; }
  // The caret stays where it was, or at the new end if that comes first;
  // nothing is selected.
  void SetText(std::string text);
  size_t Caret() const { return caret_; }
  // Never inside a UTF-8 sequence; nothing is selected.
  void SetCaret(size_t pos) { MoveCaret(pos, false); }
  // With extend, the selection runs from where it began (or from the caret
  // before the move) to the new caret.
  void MoveCaret(size_t pos, bool extend);

  // Whether that many bytes in place of the selection keep the text within
  // kTextLimit.
  bool Fits(size_t bytes) const;
  // Over the selection, else at the caret; false, changing nothing, where
  // the text would not fit.
  bool Type(std::string_view utf8);
  void Backspace();                  // the selection, else the character before the caret
  void DeleteForward();              // the selection, else the character at the caret
  // Without extend, a move from a selection stops at its edge on that side.
  void CaretLeft(bool extend);
  void CaretRight(bool extend);
  void SelectAll();

  // Where the selection begins and how many bytes it holds; the caret and
  // 0 when nothing is selected.
  size_t SelStart() const { return anchor_ ? std::min(*anchor_, caret_) : caret_; }
  size_t SelLength() const { return anchor_ ? std::max(*anchor_, caret_) - SelStart() : 0; }

  int Width() const { return width_; }
  void SetWidth(int cells);
  // The first byte shown in a field narrower than the text.
  size_t ViewStart() const { return viewStart_; }

 private:
  void FollowCaret();
  // True when there was a selection to take away.
  bool EraseSelection();
  std::string text_;
  size_t caret_ = 0;
  std::optional<size_t> anchor_;  // where the selection began; none when nothing is
  int width_ = std::numeric_limits<int>::max();  // until the field is placed
  size_t viewStart_ = 0;
};

// The first byte a field of width cells shows so that the caret stays
// inside: start where it was, or as little further as the caret needs.
size_t ViewStartFor(std::string_view utf8, size_t start, size_t caret, int width);

}  // namespace plat
