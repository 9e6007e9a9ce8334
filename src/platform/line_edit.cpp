#include "platform/line_edit.h"

#include <algorithm>

#include "platform/text.h"

namespace plat {

void LineEdit::SetText(std::string text) {
  text_ = std::move(text);
  caret_ = std::min(caret_, text_.size());
}

void LineEdit::SetCaret(size_t pos) {
  pos = std::min(pos, text_.size());
  while (pos > 0 && pos < text_.size() && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80 &&
         Utf8SequenceLength(text_, PreviousCharStart(text_, pos)) > 1)
    --pos;
  caret_ = pos;
}

void LineEdit::Type(std::string_view utf8) {
  text_.insert(caret_, utf8);
  caret_ += utf8.size();
}

void LineEdit::Backspace() {
  size_t start = PreviousCharStart(text_, caret_);
  text_.erase(start, caret_ - start);
  caret_ = start;
}

void LineEdit::DeleteForward() { text_.erase(caret_, NextCharEnd(text_, caret_) - caret_); }

void LineEdit::CaretLeft() { caret_ = PreviousCharStart(text_, caret_); }

void LineEdit::CaretRight() { caret_ = NextCharEnd(text_, caret_); }

}  // namespace plat
