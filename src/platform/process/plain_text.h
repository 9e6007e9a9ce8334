// A program's terminal output as plain text, for a log that cat, less and an
// editor show as text: every control sequence removed, and each line as the
// terminal last showed it (a progress counter that a carriage return went
// back over leaves its last count). A move to another row ends the line. A
// string sequence that never ended is cut at the line's end and named by a
// note in its place, so that the lines after it are kept.
#pragma once
#include <string>
#include <string_view>

#include "platform/process/terminal_sequences.h"

namespace plat {

class PlainText {
 public:
  void Feed(std::string_view bytes);
  // What was fed since the start or the last Break, each line ended by CR LF
  // but the last, which is given as far as it goes. The parser starts anew:
  // what comes next was not written right after (bytes were left out).
  std::string Break();

 private:
  void Piece(const TerminalPiece& piece);
  void Put(char32_t ch);
  void PutText(std::string_view utf8);
  // The line so far onto the text, without a line end.
  void TakeLine();
  void EndLine();
  TerminalParser parser_;
  std::string text_;
  // The line so far, a character a cell.
  std::u32string line_;
  size_t col_ = 0;
};

// Plain text of all of the bytes.
std::string PlainTextOf(std::string_view bytes);

}  // namespace plat
