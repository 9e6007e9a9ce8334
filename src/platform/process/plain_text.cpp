/*
 * Turns terminal output into plain text by playing it onto one line at a time. Feed runs the bytes
 * through the parser, and Piece makes of each piece characters at a cursor column, a move of that
 * column, or the end of the line. A line that has ended goes to the collected text and can no
 * longer change. Break adds the line still open, hands the text over and starts the parser and the
 * column anew.
 */
#include "platform/process/plain_text.h"

#include <algorithm>
#include <utility>

#include "platform/files/text.h"

namespace plat {

namespace {

constexpr size_t kTabCells = 8;
// A move far past the line's end pads it this much at most.
constexpr size_t kMostPadding = 1024;

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) out += static_cast<char>(ch);
  else out += EncodeUtf8(ch);
}

std::string CutNote(size_t bytes) {
  return "[an unterminated terminal sequence of " + std::to_string(bytes) + " bytes was left out]";
}

// The cursor moves that leave the row, and those that stay on it.
bool LeavesTheRow(const TerminalPiece& p) {
  if (p.kind == TerminalPiece::Kind::Escape) return p.intermediates.empty() && std::string_view("DEM").find(p.final) != std::string_view::npos;
  return p.kind == TerminalPiece::Kind::Csi && !p.Marker() && p.intermediates.empty() &&
         std::string_view("ABEFHfde").find(p.final) != std::string_view::npos;
}

}  // namespace

void PlainText::Feed(std::string_view bytes) {
  parser_.Feed(bytes, [this](const TerminalPiece& piece) { Piece(piece); });
}

std::string PlainText::Break() {
  parser_.Finish([this](const TerminalPiece& piece) { Piece(piece); });
  parser_ = TerminalParser();
  TakeLine();
  col_ = 0;
  return std::exchange(text_, {});
}

void PlainText::PutText(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    size_t n = Utf8SequenceLength(utf8, i);
    // A length of 0 gives one U+FFFD and steps over a single byte, so the loop moves on in
    // malformed text too.
    Put(n ? DecodeUtf8(utf8, i, n) : U'\uFFFD');
    i += n ? n : 1;
  }
}

void PlainText::Put(char32_t ch) {
  // A move only sets the column; the next character pads. After a move to column 5000 on an empty
  // line, 1024 blanks precede it.
  col_ = std::min(col_, line_.size() + kMostPadding);
  if (col_ > line_.size()) line_.resize(col_, U' ');
  if (col_ == line_.size()) line_.push_back(ch);
  else line_[col_] = ch;
  ++col_;
}

void PlainText::TakeLine() {
  for (char32_t ch : line_) AppendUtf8(text_, ch);
  line_.clear();
}

void PlainText::EndLine() {
  TakeLine();
  text_ += "\r\n";
}

void PlainText::Piece(const TerminalPiece& p) {
  using Kind = TerminalPiece::Kind;
  if (p.kind == Kind::Text) return PutText(p.text);
  if (p.kind == Kind::String && p.cutLength > 0) return PutText(CutNote(p.cutLength));
  if (p.kind == Kind::Control) {
    switch (p.control) {
      case '\r': col_ = 0; break;
      // The column stays, as on a terminal: "ab", LF, "cd" puts "cd" two blanks in unless a CR
      // came too.
      case '\n': case '\v': case '\f': EndLine(); break;
      case '\b': col_ = col_ > 0 ? col_ - 1 : 0; break;
      case '\t': col_ = (col_ / kTabCells + 1) * kTabCells; break;
      default: break;
    }
    return;
  }
  if (LeavesTheRow(p)) {
    // A line with nothing on it is not ended, so a run of cursor moves adds no blank lines.
    if (!line_.empty()) EndLine();
    if (p.final == 'H' || p.final == 'f') col_ = static_cast<size_t>(std::max(p.Number(1, 1), 1) - 1);
    if (p.final == 'E' || p.final == 'F') col_ = 0;
    return;
  }
  if (p.kind != Kind::Csi || p.Marker() || !p.intermediates.empty()) return;
  int n = std::max(p.Number(0, 1), 1);
  switch (p.final) {
    case 'G': case '`': col_ = static_cast<size_t>(n - 1); break;
    case 'C': case 'a': col_ += static_cast<size_t>(n); break;
    case 'D': col_ = col_ > static_cast<size_t>(n) ? col_ - static_cast<size_t>(n) : 0; break;
    case 'K':
      if (p.Number(0, 0) == 0 && col_ < line_.size()) line_.resize(col_);
      if (p.Number(0, 0) == 2) line_.clear();
      break;
    default: break;
  }
}

std::string PlainTextOf(std::string_view bytes) {
  PlainText plain;
  plain.Feed(bytes);
  return plain.Break();
}

}  // namespace plat
