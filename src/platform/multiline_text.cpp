/*
 * Keeps the text together with a sorted table of line starts, from which lines, cells and
 * positions are worked out. Edits go through ReplaceSelection, which checks the limit, lets
 * Replace patch text and table together, and then puts the caret behind the new bytes. Caret moves
 * end in MoveCaret, which also forgets the column that up and down keep and asks for the caret to
 * be brought into view.
 */
#include "platform/multiline_text.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace plat {

void MultiLineText::SetText(std::string text) {
  text_ = std::move(text);
  longestKnown_ = false;
  starts_.assign(1, 0);
  for (const char* p = text_.data(), *end = p + text_.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));)
    starts_.push_back(static_cast<size_t>(++p - text_.data()));
  caret_ = anchor_ = 0;
  wantedCell_ = -1;
  topLine = leftCell = 0;
  followCaret = true;
  selecting = false;
}

// Edits only the line starts that the change moves: a keystroke costs the
// bytes after it and the line starts after it, never a new split.
void MultiLineText::Replace(size_t pos, size_t removed, std::string_view bytes) {
  text_.replace(pos, removed, bytes);
  longestKnown_ = false;
  // Line starts in (pos, pos + removed] go, because their line feeds were removed; a start at pos
  // itself stays, as its feed lies before the edit. In "ab\ncd\nef" the starts are 0, 3 and 6:
  // replacing 3 bytes at 1 by "X" drops 3 and turns 6 into 6 + 1 - 3 = 4.
  auto first = std::upper_bound(starts_.begin(), starts_.end(), pos);
  auto last = std::upper_bound(first, starts_.end(), pos + removed);
  first = starts_.erase(first, last);
  for (auto it = first; it != starts_.end(); ++it) *it = *it + bytes.size() - removed;
  std::vector<size_t> added;
  for (size_t k = 0; k < bytes.size(); ++k)
    if (bytes[k] == '\n') added.push_back(pos + k + 1);
  starts_.insert(first, added.begin(), added.end());
}

size_t MultiLineText::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return text_.size();
  size_t end = LineStart(line + 1) - 1;
  // The test against the line's start keeps an empty line from ending before it begins.
  if (end > LineStart(line) && text_[end - 1] == '\r') --end;
  return end;
}

int MultiLineText::LineOf(size_t pos) const {
  // The last start not after pos is its line. starts_ always begins with 0, so the result is never
  // negative.
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin()) - 1;
}

int MultiLineText::CellOf(size_t pos) const {
  int cells = 0;
  for (size_t at = LineStart(LineOf(pos)); at < pos; at = NextChar(at)) ++cells;
  return cells;
}

size_t MultiLineText::PosAt(int line, int cell, int* reached) const {
  size_t at = LineStart(line), end = LineEnd(line);
  int k = 0;
  for (; k < cell && at < end; ++k) at = NextChar(at);
  if (reached) *reached = k;
  return std::min(at, end);
}

size_t MultiLineText::LongestLine() const {
  if (longestKnown_) return longest_;
  longest_ = 0;
  for (int line = 0; line < LineCount(); ++line)
    longest_ = std::max(longest_, LineEnd(line) - LineStart(line));
  longestKnown_ = true;
  return longest_;
}

void MultiLineText::MoveCaret(size_t pos, bool extend) {
  caret_ = std::min(pos, text_.size());
  if (!extend) anchor_ = caret_;
  wantedCell_ = -1;
  followCaret = true;
}

void MultiLineText::SetSelStart(size_t pos) { MoveCaret(pos, false); }

void MultiLineText::SetSelLength(size_t length) {
  // The selection start must be read before caret_ changes, since it is the smaller of anchor and
  // caret.
  anchor_ = SelStart();
  caret_ = std::min(anchor_ + length, text_.size());
  followCaret = true;
}

bool MultiLineText::ReplaceSelection(std::string_view bytes) {
  size_t start = SelStart(), length = SelLength();
  if (text_.size() - length + bytes.size() > kLimit) return false;
  Replace(start, length, bytes);
  MoveCaret(start + bytes.size(), false);
  return true;
}

size_t MultiLineText::StepLeft(size_t pos) const {
  if (pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
  return PreviousCharStart(text_, pos);
}

size_t MultiLineText::StepRight(size_t pos) const {
  if (pos + 1 < text_.size() && text_[pos] == '\r' && text_[pos + 1] == '\n') return pos + 2;
  return NextCharEnd(text_, pos);
}

void MultiLineText::Backspace() {
  // With nothing selected, the character before the caret is selected first, so one path deletes
  // both cases; at the start of the text this selects and removes nothing.
  if (SelLength() == 0) MoveCaret(StepLeft(caret_), true);
  ReplaceSelection("");
}

void MultiLineText::DeleteForward() {
  if (SelLength() == 0) MoveCaret(StepRight(caret_), true);
  ReplaceSelection("");
}

void MultiLineText::Left(bool extend) {
  if (!extend && SelLength()) return MoveCaret(SelStart(), false);
  MoveCaret(StepLeft(caret_), extend);
}

void MultiLineText::Right(bool extend) {
  if (!extend && SelLength()) return MoveCaret(SelStart() + SelLength(), false);
  MoveCaret(StepRight(caret_), extend);
}

void MultiLineText::Lines(int delta, bool extend) {
  int cell = wantedCell_ >= 0 ? wantedCell_ : CellOf(caret_);
  int line = std::clamp(LineOf(caret_) + delta, 0, LineCount() - 1);
  MoveCaret(PosAt(line, cell), extend);
  // Must come after MoveCaret, which clears it. Going down from cell 10 through a line of 3 cells
  // puts the caret at its end, and the next step down still aims for cell 10.
  wantedCell_ = cell;
}

void MultiLineText::Home(bool extend) { MoveCaret(LineStart(LineOf(caret_)), extend); }

void MultiLineText::End(bool extend) { MoveCaret(LineEnd(LineOf(caret_)), extend); }

}  // namespace plat
