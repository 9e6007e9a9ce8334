// What a program writes to its terminal, cut into pieces as a terminal reads
// it: text, control bytes, and escape, CSI and string (OSC, DCS, SOS, PM,
// APC) sequences, whether they come in 7-bit form, as 8-bit C1 bytes or as
// C1 characters in UTF-8. A small state machine of its own, kept apart from
// the relay and the log that use it so that both read the bytes alike, and
// so that it can be fuzzed on its own.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

struct TerminalPiece {
  enum class Kind { Text, Control, Escape, Csi, String };
  Kind kind = Kind::Text;
  std::string_view text;           // Text: printable UTF-8 or bytes that are no UTF-8, never a control
  char control = 0;                // Control: the C0 byte or DEL
  char final = 0;                  // Escape, Csi: the final byte; String: its introducer ] P X ^ _
  std::string_view intermediates;  // Escape, Csi: the bytes 0x20-0x2F before the final
  // Csi: the parameter bytes, a private marker (< = > ?) first; String: the
  // head of its payload; Escape: the character after a single shift (N, O).
  std::string_view params;
  bool overlong = false;  // Csi, String: longer than kept; Csi: malformed too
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
  using Sink = std::function<void(const TerminalPiece&)>;

  // Bytes may be cut anywhere: a sequence or a UTF-8 character goes on in
  // the next call.
  void Feed(std::string_view bytes, const Sink& sink);
  // The end of the output: an unfinished sequence is dropped, a cut UTF-8
  // character given as the bytes it has.
  void Finish(const Sink& sink);
  bool InGround() const { return state_ == State::Ground && pendingUtf8_.empty(); }

 private:
  enum class State { Ground, Escape, Csi, String, StringEscape, SingleShift };
  void Byte(unsigned char b, const Sink& sink);
  void GroundByte(unsigned char b, const Sink& sink);
  void Utf8Byte(unsigned char b, const Sink& sink);
  // A C1 control, as ESC and the byte 0x40 lower.
  void C1(unsigned char b, const Sink& sink);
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

  State state_ = State::Ground;
  std::string text_, pendingUtf8_;
  size_t utf8Length_ = 0;
  std::string intermediates_, params_;
  char introducer_ = 0;
  bool overlong_ = false;
};

// Text with every control character (C0, DEL, and C1 as bytes or in UTF-8)
// made the stand-in U+FFFD, as the panel's screen shows it: nothing of it
// makes a terminal act.
std::string ControlsShown(std::string_view text);

}  // namespace plat
