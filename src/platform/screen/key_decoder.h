// The bytes a terminal sends turned into keys, mouse reports and pastes.
// Knows the keys as xterm, rxvt, the Linux console, GNU screen, tmux, kitty
// and mlterm send them, whatever TERM names (screen and tmux pass on some of
// the outer terminal's), SGR and X10 mouse reports and bracketed paste, plus
// any sequences the terminal's own description names. A sequence that means nothing here is dropped whole:
// none of its bytes is ever taken for typed text.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/input.h"

namespace look {

class KeyDecoder {
 public:
  // In a UTF-8 locale typed characters are UTF-8; otherwise each byte above
  // ASCII is a character of the locale that byteChar turns into Unicode (0
  // when it is none; such bytes are dropped).
  explicit KeyDecoder(bool utf8, char32_t (*byteChar)(unsigned char) = nullptr);

  // A sequence that the terminal's description gives for a key; it is tried
  // before the sequences known here.
  void AddSequence(const std::string& bytes, const Input& in);

  // Decodes what arrived. What may be the start of a longer sequence waits
  // for the next bytes.
  std::vector<Input> Feed(std::string_view bytes);

  // How long to wait for more before Timeout(), in ms; -1 when nothing waits.
  int WaitMs() const;
  // Nothing more came in time: a lone Esc is the Escape key, a paste ends
  // with what came of it, and part of a sequence is dropped.
  std::vector<Input> Timeout();

  static constexpr int kEscapeWaitMs = 25;
  // A marked paste over a slow link may pause this long between its pieces.
  static constexpr int kPasteWaitMs = 5000;
  // A paste keeps at most this many bytes; the rest is dropped.
  static constexpr size_t kPasteLimit = 1 << 20;

 private:
  enum class Step { Done, NeedMore };
  Step Escape(std::string_view buf, size_t at, size_t& used, std::vector<Input>& out, bool alt);
  Step Csi(std::string_view buf, size_t at, size_t& used, std::vector<Input>& out, bool alt);
  Step Ss3(std::string_view buf, size_t at, size_t& used, std::vector<Input>& out, bool alt);
  Step Character(std::string_view buf, size_t at, size_t& used, std::vector<Input>& out);
  Step FromTable(std::string_view buf, size_t at, size_t& used, std::vector<Input>& out,
                 bool alt, bool& found);
  void PasteBytes(std::string_view bytes);
  void Emit(std::vector<Input>& out, Input in, bool alt);

  bool utf8_;
  char32_t (*byteChar_)(unsigned char);
  std::map<std::string, Input> table_;
  std::string pending_;
  bool inPaste_ = false;
  std::string paste_;
};

// A burst of plain typing that holds a tab or a line end among printable
// characters, as a paste arrives from a terminal without bracketed paste:
// its text, or empty when the inputs are not such a burst. A burst that
// goes on a paste cut over reads may be tabs or line ends alone.
std::string BurstText(const std::vector<Input>& inputs, bool goesOn = false);

}  // namespace look
