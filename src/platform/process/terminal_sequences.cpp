/*
 * Cuts a byte stream into text, control and sequence pieces and hands them to the caller's sink in
 * the order the bytes came. Byte picks the reader for the current state: on the ground, text
 * gathers in text_ until a control, a sequence or the end of a Feed flushes it, while a sequence
 * gathers in intermediates_ and params_ until its end. State lasts from one Feed to the next, so
 * Finish must follow the last one to let out what is held. A piece's views point into storage that
 * is soon reused, so a sink must copy what it keeps. ControlsShown needs no parser and works on a
 * whole text.
 */
#include "platform/process/terminal_sequences.h"

#include <climits>

#include "platform/files/text.h"

namespace plat {

namespace {

constexpr unsigned char kEsc = 0x1B, kBel = 0x07, kCan = 0x18, kSub = 0x1A, kDel = 0x7F, kSt = 0x9C;

// The bytes a UTF-8 character that begins with b has; 0 for no lead byte.
size_t Utf8Length(unsigned char b) {
  // 0xC0 and 0xC1 could begin only overlong forms, and 0xF5 and up only values past U+10FFFF, so
  // none of them counts as a lead byte.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

constexpr const char* kStandIn = "\xEF\xBF\xBD";

}  // namespace

char TerminalPiece::Marker() const {
  if (params.empty()) return 0;
  char c = params[0];
  return c >= '<' && c <= '?' ? c : 0;
}

// Counts separators, so empty params still give 1, and "?25;1049" gives 2.
size_t TerminalPiece::NumberCount() const {
  std::string_view p = Marker() ? params.substr(1) : params;
  size_t n = 1;
  for (char c : p) n += c == ';';
  return n;
}

// Skips index semicolons, then reads digits up to the next one: in "?25;1049" index 1 gives 1049
// and index 2 the fallback. An empty number gives the fallback too, as does one with any other
// byte in it, such as "4:3".
int TerminalPiece::Number(size_t index, int fallback) const {
  std::string_view p = Marker() ? params.substr(1) : params;
  for (size_t k = 0; k < index; ++k) {
    size_t semi = p.find(';');
    if (semi == std::string_view::npos) return fallback;
    p.remove_prefix(semi + 1);
  }
  long value = 0;
  bool any = false;
  for (char c : p) {
    if (c == ';') break;
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
    // Checked at each digit, so a long run of digits cannot overflow value; the largest number
    // given is INT_MAX / 10.
    if (value > INT_MAX / 10) return fallback;
    any = true;
  }
  return any ? static_cast<int>(value) : fallback;
}

void TerminalParser::Feed(std::string_view bytes, const Sink& sink) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c), sink);
  // With a character cut at the end of bytes, the text before it waits as well and goes out
  // together with what follows.
  if (pendingUtf8_.empty()) FlushText(sink);
}

void TerminalParser::Finish(const Sink& sink) {
  std::string cut = std::move(pendingUtf8_);
  pendingUtf8_.clear();
  if (!cut.empty()) {
    NoCharacter(static_cast<unsigned char>(cut[0]));
    for (size_t k = 1; k < cut.size(); ++k) GroundByte(static_cast<unsigned char>(cut[k]), sink);
  }
  // Comes after the cut character's bytes, since in 8-bit output one of them may be a C1 control
  // that opens a string.
  if (state_ == State::String || state_ == State::StringEscape) CutString(sink);
  FlushText(sink);
  Start(State::Ground);
}

void TerminalParser::Start(State state) {
  state_ = state;
  // The 1 counts the ESC itself; C1 sets its own count afterwards.
  if (state == State::Escape) intermediates_.clear(), sequenceBytes_ = 1;
  if (state == State::Csi || state == State::String) params_.clear(), overlong_ = false;
}

void TerminalParser::Keep(std::string& into, unsigned char b) {
  if (into.size() < kKept) into += static_cast<char>(b);
  else overlong_ = true;
}

void TerminalParser::FlushText(const Sink& sink) {
  if (text_.empty()) return;
  TerminalPiece piece;
  piece.text = text_;
  sink(piece);
  // Cleared only after the sink returns, because the piece views text_.
  text_.clear();
}

void TerminalParser::Emit(TerminalPiece piece, const Sink& sink) {
  // Text gathered before the sequence must go out first, or the sink would see the two in the
  // wrong order.
  FlushText(sink);
  sink(piece);
}

void TerminalParser::Byte(unsigned char b, const Sink& sink) {
  switch (state_) {
    case State::Ground: return pendingUtf8_.empty() ? GroundByte(b, sink) : Utf8Byte(b, sink);
    case State::Escape: return EscapeByte(b, sink);
    case State::Csi: return CsiByte(b, sink);
    case State::String: case State::StringEscape: return StringByte(b, sink);
    case State::SingleShift:
      // Only 0x20-0x7E can be shifted. Any other byte drops the single shift and is read again
      // from the ground, so an ESC here still begins a sequence.
      if (b < 0x20 || b >= kDel) return Abort(b, sink);
      {
        TerminalPiece piece;
        piece.kind = TerminalPiece::Kind::Escape;
        piece.final = introducer_;
        char shifted = static_cast<char>(b);
        piece.params = std::string_view(&shifted, 1);
        state_ = State::Ground;
        Emit(piece, sink);
      }
      return;
  }
}

void TerminalParser::GroundByte(unsigned char b, const Sink& sink) {
  if (b == kEsc) {
    FlushText(sink);
    return Start(State::Escape);
  }
  if (b < 0x20 || b == kDel) {
    TerminalPiece piece;
    piece.kind = TerminalPiece::Kind::Control;
    piece.control = static_cast<char>(b);
    return Emit(piece, sink);
  }
  if (b < 0x80) {
    text_ += static_cast<char>(b);
    return;
  }
  if (b < 0xA0 && !utf8_) return C1(b, 1, sink);
  // Tried in 8-bit output too, so bytes there that form a UTF-8 character stay together.
  if (size_t n = Utf8Length(b)) {
    pendingUtf8_.assign(1, static_cast<char>(b));
    utf8Length_ = n;
    return;
  }
  NoCharacter(b);
}

void TerminalParser::NoCharacter(unsigned char b) {
  if (utf8_) text_ += kStandIn;
  else text_ += static_cast<char>(b);  // a byte that the terminal shows as it will
}

void TerminalParser::Utf8Byte(unsigned char b, const Sink& sink) {
  if ((b & 0xC0) != 0x80) {
    // Cut short: the lead byte alone is no character, the rest is read anew.
    NoCharacter(static_cast<unsigned char>(pendingUtf8_[0]));
    std::string rest = pendingUtf8_.substr(1);
    pendingUtf8_.clear();
    for (char c : rest) GroundByte(static_cast<unsigned char>(c), sink);
    return GroundByte(b, sink);
  }
  pendingUtf8_ += static_cast<char>(b);
  if (pendingUtf8_.size() < utf8Length_) return;
  std::string whole = std::move(pendingUtf8_);
  // A moved-from string need not be empty, and Byte takes a non-empty pendingUtf8_ for a character
  // still going on.
  pendingUtf8_.clear();
  if (Utf8SequenceLength(whole, 0) != whole.size()) {
    NoCharacter(static_cast<unsigned char>(whole[0]));
    for (size_t k = 1; k < whole.size(); ++k) GroundByte(static_cast<unsigned char>(whole[k]), sink);
    return;
  }
  char32_t cp = DecodeUtf8(whole, 0, whole.size());
  if (cp >= 0x80 && cp < 0xA0) return C1(static_cast<unsigned char>(cp), whole.size(), sink);
  text_ += whole;
}

void TerminalParser::C1(unsigned char b, size_t length, const Sink& sink) {
  FlushText(sink);
  Start(State::Escape);
  // For U+009D, two bytes in UTF-8, this sets 1 and EscapeByte makes it 2, the same as for ESC and
  // ].
  sequenceBytes_ = length - 1;  // EscapeByte counts the introducer's own byte
  // 0x9B becomes 0x5B, the [ that opens a CSI, so both forms take one path from here.
  EscapeByte(static_cast<unsigned char>(b - 0x40), sink);
}

// Handles the bytes that mean the same in an escape and a CSI sequence; false leaves 0x20-0x7E to
// the caller.
bool TerminalParser::Executed(unsigned char b, const Sink& sink) {
  if (b == kEsc) {
    Start(State::Escape);
    return true;
  }
  if (b == kCan || b == kSub) {
    state_ = State::Ground;
    return true;
  }
  if (b == kDel) return true;
  if (b < 0x20) {
    // Inside a sequence a terminal acts on a control byte at once.
    TerminalPiece piece;
    piece.kind = TerminalPiece::Kind::Control;
    piece.control = static_cast<char>(b);
    // The state stays as it is, so the sequence goes on after the control: ESC [ 3 LF 1 m gives
    // the LF first, then a CSI with params "31".
    Emit(piece, sink);
    return true;
  }
  if (b >= 0x80) {
    Abort(b, sink);
    return true;
  }
  return false;
}

void TerminalParser::Abort(unsigned char b, const Sink& sink) {
  state_ = State::Ground;
  GroundByte(b, sink);
}

void TerminalParser::EscapeByte(unsigned char b, const Sink& sink) {
  if (Executed(b, sink)) return;
  if (b >= 0x20 && b <= 0x2F) {
    if (intermediates_.size() < kKept) intermediates_ += static_cast<char>(b);
    return;
  }
  // Only directly after ESC do these bytes open something longer; after an intermediate the same
  // byte is a plain final.
  if (intermediates_.empty()) {
    switch (b) {
      case '[': return Start(State::Csi), intermediates_.clear();
      case ']': case 'P': case 'X': case '^': case '_':
        introducer_ = static_cast<char>(b);
        ++sequenceBytes_;
        lastStringByte_ = 0;
        return Start(State::String);
      case 'N': case 'O':
        introducer_ = static_cast<char>(b);
        state_ = State::SingleShift;
        return;
      default: break;
    }
  }
  TerminalPiece piece;
  piece.kind = TerminalPiece::Kind::Escape;
  piece.final = static_cast<char>(b);
  piece.intermediates = intermediates_;
  state_ = State::Ground;
  Emit(piece, sink);
}

void TerminalParser::CsiByte(unsigned char b, const Sink& sink) {
  if (Executed(b, sink)) return;
  if (b >= 0x30 && b <= 0x3F) {
    // A parameter after an intermediate, or a marker past the first place:
    // no sequence a terminal knows.
    if (!intermediates_.empty() || (b >= '<' && !params_.empty())) overlong_ = true;
    return Keep(params_, b);
  }
  if (b >= 0x20 && b <= 0x2F) {
    if (intermediates_.size() < kKept) intermediates_ += static_cast<char>(b);
    else overlong_ = true;
    return;
  }
  TerminalPiece piece;
  piece.kind = TerminalPiece::Kind::Csi;
  piece.final = static_cast<char>(b);
  piece.params = params_;
  piece.intermediates = intermediates_;
  // An overlong or malformed sequence is still emitted, with its flag set, and the sink decides
  // what becomes of it.
  piece.overlong = overlong_;
  state_ = State::Ground;
  Emit(piece, sink);
}

void TerminalParser::StringByte(unsigned char b, const Sink& sink) {
  TerminalPiece piece;
  piece.kind = TerminalPiece::Kind::String;
  piece.final = introducer_;
  bool escaped = state_ == State::StringEscape;
  // In UTF-8 output ST is the character U+009C: a byte 0x9C alone may be part of another.
  bool st = b == kSt && (!utf8_ || lastStringByte_ == 0xC2);
  bool ends = (b == kBel && introducer_ == ']') || st || (escaped && b == '\\');
  if (ends || escaped || b == kCan || b == kSub) {
    piece.params = params_;
    piece.overlong = overlong_;
    state_ = State::Ground;
    // CAN and SUB cancel the string, so the sink never hears of it.
    if (b != kCan && b != kSub) Emit(piece, sink);
    // ESC and anything but a backslash: the string is over, a new sequence begins.
    if (escaped && b != '\\') {
      Start(State::Escape);
      EscapeByte(b, sink);
    }
    return;
  }
  if (b == kEsc) {
    state_ = State::StringEscape;
    return;
  }
  if (b == '\r' || b == '\n') {
    // A terminal would read on to its end; the lines after it are the program's output.
    CutString(sink);
    return GroundByte(b, sink);
  }
  Keep(params_, b);
  lastStringByte_ = b;
  // Counts the introducer as well as the payload, though params_ holds only the first kKept bytes.
  // What follows the cut is read from the ground.
  if (++sequenceBytes_ >= kLongestString) CutString(sink);
}

void TerminalParser::CutString(const Sink& sink) {
  TerminalPiece piece;
  piece.kind = TerminalPiece::Kind::String;
  piece.final = introducer_;
  piece.params = params_;
  piece.overlong = overlong_;
  // An ESC that might have begun the terminator is not yet in sequenceBytes_, so it is added here.
  piece.cutLength = sequenceBytes_ + (state_ == State::StringEscape);
  state_ = State::Ground;
  Emit(piece, sink);
}

std::string ControlsShown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : Utf8SequenceLength(text, i);
    bool control = c < 0x20 || c == kDel || n == 0 ||
                   (n == 2 && DecodeUtf8(text, i, 2) < 0xA0);
    if (control) out += kStandIn;
    else out.append(text, i, n ? n : 1);
    // After a byte that is no UTF-8 it moves on by one only, so a good character right behind it
    // is kept.
    i += n ? n : 1;
  }
  return out;
}

}  // namespace plat
