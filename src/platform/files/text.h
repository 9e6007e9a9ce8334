// Text services of the platform: number to text, the readers for the panel's
// text files, the CR LF writers and path joining. Bytes stay bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The most bytes a one-line text box holds.
constexpr size_t kTextLimit = 65535;
// The most bytes a multi-line text and the clipboard hold: a scene of
// meshes or height data runs to megabytes, and the editor keeps it whole.
constexpr size_t kMultiLineTextLimit = size_t{64} << 20;
// The refusal of a paste that would pass a limit.
std::string PasteRefusal(size_t limit);

// A number as the platform prints it: a blank or "-" for the sign, at most
// 7 significant digits, no trailing zeros and no zero before the point.
std::string NumberText(double value);

// Leading and trailing blanks (the space character only).
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);

// The file's lines: a line ends at CR LF, CR or LF; a Ctrl-Z byte ends the file.
std::vector<std::string> SplitLines(std::string_view bytes);

// The platform's line input: a line runs to a CR, and an LF right after it
// is dropped; an LF anywhere else stays in the line. A Ctrl-Z byte ends the
// file. The lines point into bytes.
std::vector<std::string_view> CrLines(std::string_view bytes);

// Reads fields one after another: leading blanks skipped; a field in double
// quotes runs to the closing quote; otherwise it runs to a comma or the end of
// the line (and, for numbers, a blank) with trailing blanks dropped.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes);
  bool AtEnd();
  std::string NextItem();
  std::string NextNumber();

 private:
  std::string Next(bool blankEnds);
  void SkipBlanks();
  bool AtLineEnd() const;
  void SkipSeparator();
  std::string_view bytes_;
  size_t pos_ = 0;
};

// "1,2,-1" and CR LF.
std::string IntegerLine(const std::vector<int>& values);
// A text and CR LF.
std::string TextLine(std::string_view text);

// dir + "/" + name with exactly one separator; an empty dir is the current one.
std::string JoinPath(std::string_view dir, std::string_view name);

// The last n characters (UTF-8 sequences count as one, any other byte as one).
std::string LastChars(std::string_view s, size_t n);

// Equal when ASCII letters are compared without regard to case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Length in bytes of the UTF-8 sequence starting at s[i]; 0 if it is not valid.
size_t Utf8SequenceLength(std::string_view s, size_t i);

// Where the character before pos starts and where the one at pos ends: a
// UTF-8 sequence, or one byte that is no valid UTF-8.
size_t PreviousCharStart(std::string_view s, size_t pos);
size_t NextCharEnd(std::string_view s, size_t pos);

// The UTF-8 bytes of a code point.
std::string EncodeUtf8(char32_t cp);
// The code point of the valid UTF-8 sequence of length len at s[i].
char32_t DecodeUtf8(std::string_view s, size_t i, size_t len);
// The cells a character takes in the locale: 2 for a wide one, 0 for a
// combining one, 1 for others; -1 for one that is not printable.
int CharWidth(char32_t cp);

// Text without its line ends (CR and LF), as a one-line field takes it.
std::string WithoutLineEnds(std::string_view text);
// The lines of a program's output as a terminal showed them, without their
// line ends: a carriage return inside a line (a progress counter) went back
// to the line's start, so only what followed the last one was left.
std::vector<std::string_view> ShownLines(std::string_view output);
// A text's own line end: the one its first line ends with (CR LF, LF or a
// lone CR), CR LF where no line ends.
std::string_view OwnLineEnd(std::string_view text);
// Every line end (CR LF, a lone CR or a lone LF) made the one given.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd);

// ASCII letters to upper case; every other byte stays.
std::string UpperCase(std::string_view s);
// Where the next match of a word is in a text from a position on (npos for
// none). A word with a capital letter (A to Z) matches case; any other
// matches the letters A to Z in either case.
size_t FindSmartCase(std::string_view text, std::string_view word, size_t from);

}  // namespace plat
