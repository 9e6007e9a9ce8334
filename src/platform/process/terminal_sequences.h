// What a program writes to its terminal, cut into pieces as a terminal reads
// it: text, control bytes, and escape, CSI and string (OSC, DCS, SOS, PM,
// APC) sequences, whether they come in 7-bit form or as C1 characters in
// UTF-8; as 8-bit C1 bytes only where the output is not UTF-8, since a UTF-8
// terminal reads those bytes as no character at all. A small state machine
// of its own, kept apart from the relay and the log that use it so that both
// read the bytes alike, and so that it can be fuzzed on its own.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

struct TerminalPiece {
  enum class Kind { Text, Control, Escape, Csi, String };
  Kind kind = Kind::Text;
  // Text: printable UTF-8, never a control; a byte that is no UTF-8 is
  // U+FFFD, as a UTF-8 terminal shows it, or itself in 8-bit output.
  std::string_view text;
  char control = 0;                // Control: the C0 byte or DEL
  char final = 0;                  // Escape, Csi: the final byte; String: its introducer ] P X ^ _
  std::string_view intermediates;  // Escape, Csi: the bytes 0x20-0x2F before the final
  // Csi: the parameter bytes, a private marker (< = > ?) first; String: the
  // head of its payload; Escape: the character after a single shift (N, O).
  std::string_view params;
  bool overlong = false;  // Csi, String: longer than kept; Csi: malformed too
  // String: never ended, so cut at a line end, at kLongestString or at the
  // output's end; the bytes of the sequence then, else 0.
  size_t cutLength = 0;
  // The CSI's marker, or 0.
  char Marker() const;
  // The CSI's number at index (separated by ";"), or fallback where it has none.
  int Number(size_t index, int fallback) const;
  size_t NumberCount() const;
};

class TerminalParser {
 public:
  // What is kept of a sequence's parameters or a string's payload.
  static constexpr size_t kKept = 256;
  // A string sequence this long that has not ended is cut, so that one that
  // never ends does not take the rest of the output with it.
  static constexpr size_t kLongestString = 4096;
  using Sink = std::function<void(const TerminalPiece&)>;

  // utf8: the output is UTF-8 (the locale's encoding is); else bytes
  // 0x80-0x9F are C1 controls.
  explicit TerminalParser(bool utf8 = true) : utf8_(utf8) {}

  // Bytes may be cut anywhere: a sequence or a UTF-8 character goes on in
  // the next call.
  void Feed(std::string_view bytes, const Sink& sink);
  // The end of the output: an unfinished sequence is dropped (a string given
  // as cut), a cut UTF-8 character read as the bytes it has.
  void Finish(const Sink& sink);
  bool InGround() const { return state_ == State::Ground && pendingUtf8_.empty(); }

 private:
  enum class State { Ground, Escape, Csi, String, StringEscape, SingleShift };
  void Byte(unsigned char b, const Sink& sink);
  void GroundByte(unsigned char b, const Sink& sink);
  void Utf8Byte(unsigned char b, const Sink& sink);
  // A C1 control of `length` bytes, as ESC and the byte 0x40 lower.
  void C1(unsigned char b, size_t length, const Sink& sink);
  // A byte that is no character of the output's encoding.
  void NoCharacter(unsigned char b);
  // A string that never ended, cut where it is.
  void CutString(const Sink& sink);
  void EscapeByte(unsigned char b, const Sink& sink);
  void CsiByte(unsigned char b, const Sink& sink);
  void StringByte(unsigned char b, const Sink& sink);
  // A byte that breaks off a sequence is read again from the ground.
  void Abort(unsigned char b, const Sink& sink);
  bool Executed(unsigned char b, const Sink& sink);
  void Emit(TerminalPiece piece, const Sink& sink);
  void FlushText(const Sink& sink);
  void Keep(std::string& into, unsigned char b);
  void Start(State state);

  bool utf8_;
  State state_ = State::Ground;
  std::string text_, pendingUtf8_;
  // The bytes of the sequence so far, and its last, while it is a string.
  size_t sequenceBytes_ = 0;
  unsigned char lastStringByte_ = 0;
  size_t utf8Length_ = 0;
  std::string intermediates_, params_;
  char introducer_ = 0;
  bool overlong_ = false;
};

// Text with every control character (C0, DEL, and C1 as bytes or in UTF-8)
// and every byte that is no UTF-8 made the stand-in U+FFFD, as the panel's
// screen shows it: nothing of it makes a terminal act.
std::string ControlsShown(std::string_view text);

}  // namespace plat
