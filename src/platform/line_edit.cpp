/*
 * Edits a line of UTF-8 at its caret. Each change of text, caret or width ends in FollowCaret,
 * which passes the old view start to ViewStartFor, so the view moves only when the caret would
 * leave it.
 */
#include "platform/line_edit.h"

#include <algorithm>

#include "platform/text.h"

namespace plat {

namespace {
int Characters(std::string_view utf8) {
  int n = 0;
  for (size_t i = 0; i < utf8.size(); i = NextCharEnd(utf8, i)) ++n;
  return n;
}
}  // namespace

size_t ViewStartFor(std::string_view utf8, size_t start, size_t caret, int width) {
  // A start past the end, as after the text was shortened, falls back to 0. The loop then drops
  // characters until fewer than width lie before the caret: with 12 before it and a width of 10 it
  // steps three times, leaving 9 and the caret in the last cell.
  if (start > utf8.size()) start = 0;
  if (caret < start) start = caret;
  // Counted once, so that a caret far past the view (after a long paste)
  // costs one pass over the text.
  for (int before = Characters(utf8.substr(start, caret - start)); start < caret && before >= width; --before)
    start = NextCharEnd(utf8, start);
  return start;
}

void LineEdit::FollowCaret() { viewStart_ = ViewStartFor(text_, viewStart_, caret_, width_); }

void LineEdit::SetWidth(int cells) {
  width_ = cells;
  FollowCaret();
}

void LineEdit::SetText(std::string text) {
  text_ = std::move(text);
  caret_ = std::min(caret_, text_.size());
  FollowCaret();
}

void LineEdit::SetCaret(size_t pos) {
  pos = std::min(pos, text_.size());
  // A byte of the form 10xxxxxx continues a sequence, so the caret backs up to the first byte; the
  // second test ends the walk where no longer sequence precedes it.
  while (pos > 0 && pos < text_.size() && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80 &&
         Utf8SequenceLength(text_, PreviousCharStart(text_, pos)) > 1)
    --pos;
  caret_ = pos;
  FollowCaret();
}

bool LineEdit::Fits(size_t bytes) const { return text_.size() + bytes <= kTextLimit; }

bool LineEdit::Type(std::string_view utf8) {
  if (!Fits(utf8.size())) return false;
  text_.insert(caret_, utf8);
  caret_ += utf8.size();
  FollowCaret();
  return true;
}

void LineEdit::Backspace() {
  size_t start = PreviousCharStart(text_, caret_);
  text_.erase(start, caret_ - start);
  caret_ = start;
  FollowCaret();
}

void LineEdit::DeleteForward() {
  text_.erase(caret_, NextCharEnd(text_, caret_) - caret_);
  FollowCaret();
}

void LineEdit::CaretLeft() {
  caret_ = PreviousCharStart(text_, caret_);
  FollowCaret();
}

void LineEdit::CaretRight() {
  caret_ = NextCharEnd(text_, caret_);
  FollowCaret();
}

}  // namespace plat
