/*
 * Edits a line of UTF-8 text by byte position. Typing and deleting take the selection away through
 * EraseSelection, which leaves the view alone, so its callers must run FollowCaret afterwards.
 * Caret moves meet in MoveCaret, which keeps the anchor and scrolls the view itself.
 */
#include "platform/forms/line_edit.h"

#include <algorithm>

#include "platform/files/text.h"

namespace plat {

namespace {
int Characters(std::string_view utf8) {
  int n = 0;
  for (size_t i = 0; i < utf8.size(); i = NextCharEnd(utf8, i)) ++n;
  return n;
}
}  // namespace

// With ASCII text, start 0, caret 7 and width 5, start moves to 3: four characters before the
// caret leave it the fifth cell.
size_t ViewStartFor(std::string_view utf8, size_t start, size_t caret, int width) {
  // The text may have shrunk since start was taken; substr below would throw on a start past its
  // end.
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
  anchor_.reset();
  FollowCaret();
}

void LineEdit::MoveCaret(size_t pos, bool extend) {
  if (!extend) anchor_.reset();
  else if (!anchor_) anchor_ = caret_;
  pos = std::min(pos, text_.size());
  // For a two-byte character at 3, pos 4 becomes 3.
  while (pos > 0 && pos < text_.size() && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80 &&
         Utf8SequenceLength(text_, PreviousCharStart(text_, pos)) > 1)
    --pos;
  caret_ = pos;
  // An empty selection must not keep an anchor, or EraseSelection would return true and Backspace
  // would delete nothing.
  if (anchor_ == caret_) anchor_.reset();
  FollowCaret();
}

void LineEdit::SelectAll() {
  // Drops any old anchor, so that the extending move sets it at 0.
  MoveCaret(0, false);
  MoveCaret(text_.size(), true);
}

bool LineEdit::EraseSelection() {
  if (!anchor_) return false;
  size_t start = SelStart();
  text_.erase(start, SelLength());
  caret_ = start;
  anchor_.reset();
  return true;
}

// With 10 bytes, 4 of them selected, typing 3 counts as 9.
bool LineEdit::Fits(size_t bytes) const { return text_.size() - SelLength() + bytes <= kTextLimit; }

bool LineEdit::Type(std::string_view utf8) {
  if (!Fits(utf8.size())) return false;
  EraseSelection();
  text_.insert(caret_, utf8);
  caret_ += utf8.size();
  FollowCaret();
  return true;
}

void LineEdit::Backspace() {
  if (EraseSelection()) return FollowCaret();
  size_t start = PreviousCharStart(text_, caret_);
  text_.erase(start, caret_ - start);
  caret_ = start;
  FollowCaret();
}

void LineEdit::DeleteForward() {
  if (EraseSelection()) return FollowCaret();
  text_.erase(caret_, NextCharEnd(text_, caret_) - caret_);
  FollowCaret();
}

void LineEdit::CaretLeft(bool extend) {
  if (!extend && anchor_) return MoveCaret(SelStart(), false);
  MoveCaret(PreviousCharStart(text_, caret_), extend);
}

void LineEdit::CaretRight(bool extend) {
  if (!extend && anchor_) return MoveCaret(SelStart() + SelLength(), false);
  MoveCaret(NextCharEnd(text_, caret_), extend);
}

}  // namespace plat
