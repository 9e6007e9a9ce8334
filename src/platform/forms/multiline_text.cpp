#include "platform/forms/multiline_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/files/text.h"

namespace plat {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool LineEndByte(char c) { return c == '\r' || c == '\n'; }
// Letters, digits, the underscore and every character beyond ASCII make words.
bool WordByte(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalnum(u) || c == '_';
}
// What stops a word move: the class of a byte (blanks and line ends apart).
int ByteClass(char c) { return Blank(c) ? 0 : LineEndByte(c) ? 1 : WordByte(c) ? 2 : 3; }

}  // namespace

void MultiLineText::SetText(std::string text) {
  bytes_ = std::move(text);
  gapStart_ = bytes_.size();
  gapLength_ = 0;
  starts_.assign(1, 0);
  shiftFrom_ = 0;
  shift_ = 0;
  // memchr finds the line feeds at memory speed; the lone CRs, rare, are
  // merged in after them.
  const char* begin = bytes_.data();
  const char* end = begin + bytes_.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));)
    starts_.push_back(static_cast<size_t>(++p - begin));
  size_t lineFeeds = starts_.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p))));)
    if (++p == end || *p != '\n') starts_.push_back(static_cast<size_t>(p - begin));
  if (starts_.size() > lineFeeds)
    std::inplace_merge(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(lineFeeds), starts_.end());
  lineBreak_ = OwnLineEnd(bytes_);
  cells_.resize(starts_.size());
  for (int line = 0; line < LineCount(); ++line) cells_[static_cast<size_t>(line)] = LineCells(line);
  widest_ = -1;
  states_.Reset(LineCount());
  caret_ = anchor_ = 0;
  wantedCell_ = -1;
  view = View();
  drag = Drag::None;
  history_.Clear();
}

const std::string& MultiLineText::Text() const {
  MoveGap(Size());
  bytes_.resize(gapStart_);
  gapLength_ = 0;
  return bytes_;
}

std::string_view MultiLineText::Range(size_t from, size_t to) const {
  if (from < gapStart_ && to > gapStart_) MoveGap(to);
  return std::string_view(bytes_).substr(from < gapStart_ ? from : from + gapLength_, to - from);
}

void MultiLineText::MoveGap(size_t pos) const {
  char* b = bytes_.data();
  if (pos < gapStart_) std::memmove(b + pos + gapLength_, b + pos, gapStart_ - pos);
  else if (pos > gapStart_) std::memmove(b + gapStart_, b + gapStart_ + gapLength_, pos - gapStart_);
  gapStart_ = pos;
}

void MultiLineText::ShiftFrom(int line) {
  if (shift_ != 0) {
    for (int k = shiftFrom_; k < line; ++k) starts_[static_cast<size_t>(k)] += shift_;
    for (int k = line; k < shiftFrom_; ++k) starts_[static_cast<size_t>(k)] -= shift_;
  }
  shiftFrom_ = line;
}

bool MultiLineText::StartsLine(size_t pos) const {
  if (pos == 0 || pos > Size()) return false;
  char before = At(pos - 1);
  return before == '\n' || (before == '\r' && (pos == Size() || At(pos) != '\n'));
}

// Edits only the line starts that the change moves and the cells of the
// lines it touches: a keystroke costs the bytes between it and the edit
// before (the gap's move) and the line starts between them (the shift's),
// never a new split. The starts looked at again are those in the changed
// bytes and at either end of them, where a CR and an LF may meet or part.
void MultiLineText::Replace(size_t pos, size_t removed, std::string_view bytes) {
  size_t from = std::max<size_t>(pos, 1);
  size_t firstLine = static_cast<size_t>(LineOf(from - 1));
  MoveGap(pos);
  gapLength_ += removed;
  if (bytes.size() > gapLength_) {
    // Room for this and for the keys after it: the bytes after the gap
    // move once per so many typed, not at every key.
    size_t spare = std::clamp<size_t>(Size() / 16, 4096, size_t{1} << 20);
    bytes_.insert(gapStart_ + gapLength_, bytes.size() - gapLength_ + spare, '\0');
    gapLength_ = bytes.size() + spare;
  }
  std::memcpy(bytes_.data() + gapStart_, bytes.data(), bytes.size());
  gapStart_ += bytes.size();
  gapLength_ -= bytes.size();
  int first = static_cast<int>(firstLine) + 1, last = first;
  while (last < LineCount() && LineStart(last) <= pos + removed) ++last;
  ShiftFrom(last);
  size_t gone = static_cast<size_t>(last - first);
  starts_.erase(starts_.begin() + first, starts_.begin() + last);
  shiftFrom_ = first;
  shift_ += bytes.size() - removed;
  std::vector<size_t> added;
  for (size_t q = from; q <= pos + bytes.size(); ++q)
    if (StartsLine(q)) added.push_back(q);
  starts_.insert(starts_.begin() + first, added.begin(), added.end());
  shiftFrom_ += static_cast<int>(added.size());
  // The widest line stays known unless one that was as wide is gone or
  // narrower now: a key in a long text compares only its own lines.
  auto touched = cells_.begin() + static_cast<std::ptrdiff_t>(firstLine);
  bool widestTouched =
      widest_ >= 0 && *std::max_element(touched, touched + 1 + static_cast<std::ptrdiff_t>(gone)) >= widest_;
  auto cellsAfter = touched + 1;
  cellsAfter = cells_.erase(cellsAfter, cellsAfter + static_cast<std::ptrdiff_t>(gone));
  cells_.insert(cellsAfter, added.size(), 0);
  int widestNow = 0;
  for (size_t line = firstLine; line <= firstLine + added.size(); ++line)
    widestNow = std::max(widestNow, cells_[line] = LineCells(static_cast<int>(line)));
  if (widest_ >= 0 && widestNow >= widest_) widest_ = widestNow;
  else if (widestTouched) widest_ = -1;
  states_.Edited(static_cast<int>(firstLine), static_cast<int>(gone), static_cast<int>(added.size()));
}

void MultiLineText::LineKinds(int line, std::vector<SceneKind>& kinds) const {
  if (!scene_) {
    kinds.assign(LineEnd(line) - LineStart(line), SceneKind::Text);
    return;
  }
  // Each line's bytes are read before the next are asked for.
  SceneState start = states_.StartOf(line, [this](int k) { return Line(k); });
  ScanSceneLine(Line(line), start, kinds);
}

size_t MultiLineText::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return Size();
  size_t end = LineStart(line + 1) - 1;
  if (At(end) == '\n' && end > LineStart(line) && At(end - 1) == '\r') --end;
  return end;
}

int MultiLineText::LineOf(size_t pos) const {
  int below = 0, above = LineCount();  // the first line that starts after pos is in (below, above]
  while (below < above) {
    int mid = below + (above - below) / 2;
    if (LineStart(mid) <= pos) below = mid + 1;
    else above = mid;
  }
  return below - 1;
}

std::string_view MultiLineText::SequenceAt(size_t pos) const { return Range(pos, std::min(pos + 4, Size())); }

// A plain ASCII byte without a call, as lines can be long. Combining
// characters go with the printable character before them.
size_t MultiLineText::NextChar(size_t pos) const {
  if (pos >= Size()) return Size();
  unsigned char c = static_cast<unsigned char>(At(pos));
  size_t end = c < 0x80 ? pos + 1 : pos + NextCharEnd(SequenceAt(pos), 0);
  if (c < 0x20) return end;
  while (end < Size() && static_cast<unsigned char>(At(end)) >= 0x80) {
    std::string_view sequence = SequenceAt(end);
    size_t length = Utf8SequenceLength(sequence, 0);
    if (length == 0 || CharWidth(DecodeUtf8(sequence, 0, length)) != 0) break;
    end += length;
  }
  return end;
}

int MultiLineText::CellsAt(size_t pos, int cell) const {
  unsigned char c = static_cast<unsigned char>(At(pos));
  if (c == '\t') return kTabCells - cell % kTabCells;
  if (c < 0x80) return 1;
  std::string_view sequence = SequenceAt(pos);
  size_t length = Utf8SequenceLength(sequence, 0);
  return length && CharWidth(DecodeUtf8(sequence, 0, length)) == 2 ? 2 : 1;
}

int MultiLineText::CellsBetween(size_t from, size_t to) const {
  // In one piece, with the byte after it: the load runs this over every byte.
  const size_t size = Size();
  const std::string_view bytes = Range(from, std::min(to + 1, size));
  int cells = 0;
  for (size_t at = from; at < to;) {
    // Printable ASCII with no combining mark after it, most of a scene or
    // a log, takes one cell without a look at the locale.
    unsigned char c = static_cast<unsigned char>(bytes[at - from]);
    if (c >= 0x20 && c < 0x7f && (at + 1 == size || static_cast<unsigned char>(bytes[at + 1 - from]) < 0x80)) {
      ++cells;
      ++at;
      continue;
    }
    cells += CellsAt(at, cells);
    at = NextChar(at);
  }
  return cells;
}

int MultiLineText::CellOf(size_t pos) const { return CellsBetween(LineStart(LineOf(pos)), pos); }

int MultiLineText::LineCells(int line) const { return CellsBetween(LineStart(line), LineEnd(line)); }

size_t MultiLineText::PosAt(int line, int cell) const {
  size_t at = LineStart(line), end = LineEnd(line);
  for (int k = 0; at < end; at = NextChar(at)) {
    k += CellsAt(at, k);
    if (k > cell) return at;
  }
  return end;
}

int MultiLineText::WidestLine() const {
  if (widest_ < 0) widest_ = *std::max_element(cells_.begin(), cells_.end());
  return widest_;
}

void MultiLineText::MoveCaret(size_t pos, bool extend) {
  caret_ = std::min(pos, Size());
  if (!extend) anchor_ = caret_;
  wantedCell_ = -1;
  view.followCaret = true;
  history_.Break();
}

void MultiLineText::SetSelStart(size_t pos) { MoveCaret(pos, false); }

void MultiLineText::SetSelLength(size_t length) {
  anchor_ = SelStart();
  caret_ = std::min(anchor_ + length, Size());
  view.followCaret = true;
  history_.Break();
}

bool MultiLineText::ReplaceSelection(std::string_view bytes, bool ownStep) {
  size_t start = SelStart(), length = SelLength();
  if (!Fits(bytes.size())) return false;
  if (ownStep) history_.Break();
  bool cut = history_.Record(start, Range(start, start + length), bytes);
  if (ownStep) history_.Break();
  Replace(start, length, bytes);
  caret_ = anchor_ = start + bytes.size();
  wantedCell_ = -1;
  view.followCaret = true;
  if (cut && historyCut) historyCut();
  return true;
}

void MultiLineText::Apply(const Edit& edit, bool backwards) {
  const std::string& out = backwards ? edit.inserted : edit.removed;
  const std::string& in = backwards ? edit.removed : edit.inserted;
  Replace(edit.pos, out.size(), in);
  // An undone change shows what it brings back selected.
  anchor_ = backwards ? edit.pos : edit.pos + in.size();
  caret_ = edit.pos + in.size();
  wantedCell_ = -1;
  view.followCaret = true;
}

bool MultiLineText::Undo() {
  const Edit* edit = history_.Undo();
  if (edit) Apply(*edit, true);
  return edit;
}

bool MultiLineText::Redo() {
  const Edit* edit = history_.Redo();
  if (edit) Apply(*edit, false);
  return edit;
}

std::string MultiLineText::NewLine() const {
  size_t start = LineStart(LineOf(SelStart())), end = start;
  while (end < SelStart() && Blank(At(end))) ++end;
  return std::string(LineBreak()).append(Range(start, end));
}

size_t MultiLineText::StepLeft(size_t pos) const {
  if (pos >= 2 && At(pos - 1) == '\n' && At(pos - 2) == '\r') return pos - 2;
  if (pos == 0) return 0;
  // The start of the character that ends at pos, its combining ones with it.
  size_t at = LineStart(LineOf(pos - 1)), before = at;
  while (at < pos) before = at, at = NextChar(at);
  return before;
}

size_t MultiLineText::StepRight(size_t pos) const {
  if (pos + 1 < Size() && At(pos) == '\r' && At(pos + 1) == '\n') return pos + 2;
  return NextChar(pos);
}

void MultiLineText::Backspace() {
  if (SelLength() == 0) anchor_ = StepLeft(caret_);
  ReplaceSelection("");
}

void MultiLineText::DeleteForward() {
  if (SelLength() == 0) anchor_ = StepRight(caret_);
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

// To the start of the next word: over the rest of this one (or of a run of
// signs) and the blanks after it; at a line's end, over the line end.
void MultiLineText::WordRight(bool extend) {
  size_t p = caret_, n = Size();
  if (p < n && LineEndByte(At(p))) return MoveCaret(StepRight(p), extend);
  if (p < n && !Blank(At(p))) {
    int kind = ByteClass(At(p));
    while (p < n && ByteClass(At(p)) == kind) ++p;
  }
  while (p < n && Blank(At(p))) ++p;
  MoveCaret(p, extend);
}

// To the start of this word or the one before; at a line's start, over the
// line end before it.
void MultiLineText::WordLeft(bool extend) {
  size_t p = caret_;
  if (p > 0 && LineEndByte(At(p - 1))) return MoveCaret(StepLeft(p), extend);
  while (p > 0 && Blank(At(p - 1))) --p;
  if (p > 0 && !LineEndByte(At(p - 1))) {
    int kind = ByteClass(At(p - 1));
    while (p > 0 && ByteClass(At(p - 1)) == kind) --p;
  }
  MoveCaret(p, extend);
}

void MultiLineText::Lines(int delta, bool extend) {
  int cell = wantedCell_ >= 0 ? wantedCell_ : CellOf(caret_);
  int line = std::clamp(LineOf(caret_) + delta, 0, LineCount() - 1);
  MoveCaret(PosAt(line, cell), extend);
  wantedCell_ = cell;
}

void MultiLineText::Home(bool extend) { MoveCaret(LineStart(LineOf(caret_)), extend); }

void MultiLineText::End(bool extend) { MoveCaret(LineEnd(LineOf(caret_)), extend); }

}  // namespace plat
