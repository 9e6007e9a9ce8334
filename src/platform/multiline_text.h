// The text of a multi-line text box: its bytes, where its lines start, the
// caret and the selection, and the part of it that the box shows. Positions
// count bytes; the caret steps over whole UTF-8 sequences and over a CR LF.
// A line ends at a line feed (a CR right before it belongs to the line end),
// so a file with bare line feeds still shows one line per line feed.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace plat {

class MultiLineText {
 public:
  // The most bytes the text holds; typing past it is refused.
  static constexpr size_t kLimit = 65535;

  MultiLineText() { SetText(""); }

  const std::string& Text() const { return text_; }
  // The caret goes to the start, the view to the top left.
  void SetText(std::string text);

  size_t Caret() const { return caret_; }
  size_t SelStart() const { return std::min(anchor_, caret_); }
  size_t SelLength() const { return anchor_ > caret_ ? anchor_ - caret_ : caret_ - anchor_; }
  std::string SelText() const { return text_.substr(SelStart(), SelLength()); }
  // Empties the selection and puts the caret there.
  void SetSelStart(size_t pos);
  // Selects that many bytes from the selection start on.
  void SetSelLength(size_t length);
  // The anchor stays where it is when extending; otherwise it follows the caret.
  void MoveCaret(size_t pos, bool extend);

  // Typing and deleting: the selection is replaced. False when the text
  // would pass the limit (nothing changes then).
  bool ReplaceSelection(std::string_view bytes);
  void Backspace();
  void DeleteForward();

  // Caret moves, one character, one line or to a line's ends. Without extend
  // an arrow first collapses a selection to its near end.
  void Left(bool extend);
  void Right(bool extend);
  void Lines(int delta, bool extend);
  void Home(bool extend);
  void End(bool extend);

  // Lines: [LineStart(i), LineEnd(i)) is what line i shows.
  int LineCount() const { return static_cast<int>(starts_.size()); }
  size_t LineStart(int line) const { return starts_[static_cast<size_t>(line)]; }
  size_t LineEnd(int line) const;
  int LineOf(size_t pos) const;
  // The cells before pos on its line, and the position at a cell of a line.
  // A line shorter than cell gives its end, and reached tells the cells it has.
  int CellOf(size_t pos) const;
  size_t PosAt(int line, int cell, int* reached = nullptr) const;
  // The longest line, in bytes: an upper bound of its cells.
  size_t LongestLine() const;

  // What the box shows: the first line and the first cell. The look keeps
  // these; followCaret asks it to bring the caret into view.
  mutable int topLine = 0, leftCell = 0;
  mutable bool followCaret = true;
  // A mouse press in the text started a selection that drags extend.
  bool selecting = false;

 private:
  void Replace(size_t pos, size_t removed, std::string_view bytes);
  size_t StepLeft(size_t pos) const;
  size_t StepRight(size_t pos) const;
  // One character on: a plain ASCII byte without a call, as lines can be long.
  size_t NextChar(size_t pos) const {
    return static_cast<unsigned char>(text_[pos]) < 0x80 ? pos + 1 : NextCharEnd(text_, pos);
  }
  std::string text_;
  std::vector<size_t> starts_;  // after every line feed, and 0
  mutable size_t longest_ = 0;
  mutable bool longestKnown_ = false;  // worked out again after an edit
  size_t caret_ = 0, anchor_ = 0;
  int wantedCell_ = -1;  // the column that up and down keep
};

}  // namespace plat
