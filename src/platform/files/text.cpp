/*
 * Turns raw bytes into lines, fields, numbers and characters for the rest of the program, and
 * builds text lines back out of values. The functions hold no shared state; the one object is a
 * field reader, whose position moves forward through a view of the caller's buffer, so that buffer
 * must outlive it. Line splitting and field reading both stop at the first Ctrl-Z. The character
 * functions all rest on one UTF-8 check that gives 0 for a bad sequence, and callers that step
 * through text then count a single byte. Searching and comparing fold ASCII letters alone.
 */
#include "platform/files/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace plat {

namespace {
// Depends on no locale, unlike tolower, and leaves bytes from 0x80 up alone, so UTF-8 sequences
// pass through unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string NumberText(double value) {
  // Single precision, as the platform computes.
  float f = static_cast<float>(value);
  char buf[40];
  // Seven digits hide the rounding of single precision: 0.1 is stored as about 0.100000001 and
  // still prints as 0.1. Large values take an exponent, so 10000000 gives 1E+07.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(f));
  std::string s = buf;
  std::string sign = " ";
  // The sign is set apart first so that the steps below see bare digits: -0.5 becomes "-" and
  // "0.5", then "-.5", while 0.5 becomes " .5".
  if (!s.empty() && s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  if (s == "0") return sign + s;
  // Text with an exponent is left out, since its last zeros count: 1.5E+10 would otherwise shrink
  // to 1.5E+1.
  if (s.find('E') == std::string::npos && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  return sign + s;
}

std::string TrimLeft(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}

std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

namespace {
// A Ctrl-Z byte ends a file.
std::string_view UpToCtrlZ(std::string_view bytes) { return bytes.substr(0, bytes.find('\x1a')); }

// Lines that end at any byte of `ends`; an LF right after a CR ends the same line.
std::vector<std::string_view> LinesEndingAt(std::string_view bytes, const char* ends) {
  bytes = UpToCtrlZ(bytes);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < bytes.size();) {
    // A last line without a line end runs to the end of the bytes. Bytes that do end with a line
    // end give no extra empty line: "a\r\n" is one line, "a\r\n\r\n" is two.
    size_t end = std::min(bytes.find_first_of(ends, start), bytes.size());
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
      ++start;
  }
  return lines;
}
}  // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines = LinesEndingAt(bytes, "\r\n");
  // Copies the views into strings, so the result doesn't depend on the caller's buffer.
  return {lines.begin(), lines.end()};
}

std::vector<std::string_view> CrLines(std::string_view bytes) { return LinesEndingAt(bytes, "\r"); }

ItemReader::ItemReader(std::string_view bytes) : bytes_(UpToCtrlZ(bytes)) {}

void ItemReader::SkipBlanks() {
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
}

bool ItemReader::AtLineEnd() const {
  return pos_ >= bytes_.size() || bytes_[pos_] == '\r' || bytes_[pos_] == '\n';
}

// Moves the position, so it is more than a query: an empty line that NextItem would return as an
// empty item is skipped when this is called first.
bool ItemReader::AtEnd() {
  // Blank lines and blanks between items are no items.
  while (pos_ < bytes_.size() &&
         (bytes_[pos_] == ' ' || bytes_[pos_] == '\r' || bytes_[pos_] == '\n'))
    ++pos_;
  return pos_ >= bytes_.size();
}

void ItemReader::SkipSeparator() {
  SkipBlanks();
  // One separator is taken at most, either a comma or one line end, so "1,,2" gives an empty item
  // between 1 and 2.
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
    return;
  }
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
}

std::string ItemReader::Next(bool blankEnds) {
  SkipBlanks();
  std::string item;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    size_t close = bytes_.find('"', pos_ + 1);
    // A quote that is never closed takes everything left, line ends included.
    if (close == std::string_view::npos) close = bytes_.size();
    item = std::string(bytes_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close < bytes_.size() ? close + 1 : close;
  } else {
    size_t start = pos_;
    while (!AtLineEnd() && bytes_[pos_] != ',' && !(blankEnds && bytes_[pos_] == ' ')) ++pos_;
    // Blanks before a comma go too: "ab  ,c" gives "ab". For a number the blank itself ends the
    // item, so "1 2" reads as two numbers without a comma.
    item = TrimRight(bytes_.substr(start, pos_ - start));
  }
  SkipSeparator();
  return item;
}

std::string ItemReader::NextItem() { return Next(false); }
std::string ItemReader::NextNumber() { return Next(true); }

std::string IntegerLine(const std::vector<int>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) line += ',';
    line += std::to_string(values[i]);
  }
  return line + "\r\n";
}

std::string TextLine(std::string_view text) { return std::string(text) + "\r\n"; }

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return std::string(dir) + std::string(name);
  return std::string(dir) + "/" + std::string(name);
}

// i must be less than s.size(), as the first byte is read unchecked.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t min;
  if (c < 0x80) return 1;
  // min is the smallest code point that needs n bytes; it rejects overlong forms, such as C0 80
  // for 0.
  if ((c & 0xE0) == 0xC0) { n = 2; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { n = 3; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { n = 4; min = 0x10000; }
  else return 0;
  if (i + n > s.size()) return 0;
  // Keeps the payload bits of the lead byte: 5, 4 or 3 bits for n of 2, 3 or 4. E2 82 AC gives 2,
  // then 0x82, then 0x20AC.
  uint32_t cp = c & (0x3F >> (n - 1));
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

// Tries starts 1 to 4 bytes back and accepts one only when its sequence ends exactly at pos. After
// "a" and E2 82 AC, pos 4 fails at 3 and 2 and gives 1. If none fits, it steps back one byte.
size_t PreviousCharStart(std::string_view s, size_t pos) {
  if (pos == 0) return 0;
  for (size_t back = 1; back <= 4 && back <= pos; ++back) {
    size_t start = pos - back;
    if (Utf8SequenceLength(s, start) == back) return start;
  }
  return pos - 1;
}

size_t NextCharEnd(std::string_view s, size_t pos) {
  if (pos >= s.size()) return s.size();
  size_t len = Utf8SequenceLength(s, pos);
  // Counting an invalid byte as one character keeps loops over the text moving forward.
  return pos + (len ? len : 1);
}

// Makes no checks: len must be the nonzero result of Utf8SequenceLength at the same i.
char32_t DecodeUtf8(std::string_view s, size_t i, size_t len) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (len == 1) return c;
  char32_t cp = c & (0x3F >> (len - 1));
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

int CharWidth(char32_t cp) {
  // Control characters are settled here, whatever the locale would say; wcwidth gives 0 for the
  // null character, for instance.
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return -1;
  if (cp < 0x7F) return 1;
  int w = wcwidth(static_cast<wchar_t>(cp));
  return w < 0 ? -1 : std::min(w, 2);
}

std::vector<std::string_view> ShownLines(std::string_view output) {
  std::vector<std::string_view> lines;
  while (!output.empty()) {
    size_t end = output.find('\n');
    std::string_view line = output.substr(0, end);
    // The npos case needs its own branch: npos + 1 wraps to 0, and the loop would never end.
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Trailing CRs had to go first, or a line ending in CR LF would come out empty. "10%\r50%\r\n"
    // leaves "50%".
    size_t cr = line.rfind('\r');
    if (cr != std::string_view::npos) line.remove_prefix(cr + 1);
    lines.push_back(line);
  }
  return lines;
}

std::string PasteRefusal(size_t limit) {
  return "The text would be longer than " + std::to_string(limit) + " bytes:\r\nnothing was pasted.";
}

std::string WithoutLineEnds(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string_view OwnLineEnd(std::string_view text) {
  size_t first = text.find_first_of("\r\n");
  // The views returned are of literals, so they stay valid after text is gone.
  if (first == std::string_view::npos || text.substr(first, 2) == "\r\n") return "\r\n";
  return text[first] == '\n' ? "\n" : "\r";
}

std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Steps over the LF of a CR LF so that the pair gives one line end, not two.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += lineEnd;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

namespace {
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The next byte at or after from that is c, npos for none: memchr's speed.
size_t NextByte(std::string_view text, char c, size_t from) {
  // The test on from also keeps the size subtraction from wrapping below zero.
  const void* at = from < text.size() ? std::memchr(text.data() + from, c, text.size() - from) : nullptr;
  return at ? static_cast<size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}
}  // namespace

// The first letter's places in either case are found with memchr and only
// they are compared: a 16 MB scene is searched at memory speed.
size_t FindSmartCase(std::string_view text, std::string_view word, size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos) return text.find(word, from);
  if (word.empty()) return from;
  auto sameLetter = [](char w, char t) { return AsciiLower(t) == w; };
  char lower = word[0], upper = AsciiUpper(lower);
  size_t nextLower = NextByte(text, lower, from);
  // A first character without case needs one search only; the other stays at npos.
  size_t nextUpper = upper == lower ? std::string_view::npos : NextByte(text, upper, from);
  while (nextLower != std::string_view::npos || nextUpper != std::string_view::npos) {
    size_t at = std::min(nextLower, nextUpper);
    // at is the earliest candidate left, so if the word doesn't fit here, no later one can fit.
    if (at + word.size() > text.size()) return std::string_view::npos;
    if (std::equal(word.begin() + 1, word.end(), text.begin() + static_cast<std::ptrdiff_t>(at) + 1, sameLetter))
      return at;
    // Only the search that gave this candidate moves on; the other keeps its place. For "box" in
    // "Big Box", the capital B at 0 fails, the next at 4 matches.
    if (at == nextLower) nextLower = NextByte(text, lower, at + 1);
    else nextUpper = NextByte(text, upper, at + 1);
  }
  return std::string_view::npos;
}

std::string LastChars(std::string_view s, size_t n) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i = NextCharEnd(s, i)) starts.push_back(i);
  if (starts.size() <= n) return std::string(s);
  return std::string(s.substr(starts[starts.size() - n]));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Folding ASCII letters never changes the byte count, so texts of different sizes can't be
  // equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace plat
