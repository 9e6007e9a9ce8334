#include "platform/screen/key_decoder.h"

#include <algorithm>

#include "platform/files/text.h"
#include "platform/screen/grid.h"

namespace look {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A sequence longer than this is garbage, not a key.
constexpr size_t kLongestSequence = 64;
// Mouse coordinates beyond any screen are held here.
constexpr int kFarthestCell = 100000;

// Modifiers as xterm encodes them in a parameter: 1 + the bits.
// Meta counts as Alt.
struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};
Modifiers ModifiersOf(int param) {
  Modifiers m;
  if (param < 2) return m;
  int bits = param - 1;
  m.shift = bits & 1;
  m.alt = bits & (2 | 8);
  m.ctrl = bits & 4;
  return m;
}

// The numbers of a CSI parameter string ("1;2", "<0;12;5"); a missing one is 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers(1, 0);
  for (char c : params) {
    if (c == ';' || c == ':') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& n = numbers.back();
      n = std::min(kFarthestCell, n * 10 + (c - '0'));
    }
  }
  return numbers;
}

int At(const std::vector<int>& numbers, size_t i) { return i < numbers.size() ? numbers[i] : 0; }

// A key of the fixed sequences: cursor keys by their final letter.
bool LetterKey(char final, Key& key) {
  switch (final) {
    case 'A': key = Key::Up; return true;
    case 'B': key = Key::Down; return true;
    case 'C': key = Key::Right; return true;
    case 'D': key = Key::Left; return true;
    case 'H': key = Key::Home; return true;
    case 'F': key = Key::End; return true;
    case 'P': key = Key::Help; return true;      // F1
    case 'Q': key = Key::F2; return true;
    case 'R': key = Key::F3; return true;
    case 'S': key = Key::OpenList; return true;  // F4
    default: return false;
  }
}

// Keys of the "ESC [ n ~" form.
bool TildeKey(int n, Key& key) {
  switch (n) {
    case 1: case 7: key = Key::Home; return true;
    case 4: case 8: key = Key::End; return true;
    case 3: key = Key::Delete; return true;
    case 5: key = Key::PageUp; return true;
    case 6: key = Key::PageDown; return true;
    case 11: key = Key::Help; return true;      // F1
    case 12: key = Key::F2; return true;
    case 13: key = Key::F3; return true;
    case 14: key = Key::OpenList; return true;  // F4
    default: return false;
  }
}

// rxvt's arrows with a modifier: the arrow's letter in lower case.
bool RxvtArrow(char letter, Key& key) {
  return letter >= 'a' && letter <= 'd' && LetterKey(static_cast<char>(letter - 'a' + 'A'), key);
}

// rxvt's forms of the "ESC [ n ~" keys: '$' with Shift, '^' with Ctrl, '@'
// with both.
bool RxvtFinal(unsigned char final, Modifiers& m) {
  switch (final) {
    case '$': m.shift = true; return true;
    case '^': m.ctrl = true; return true;
    case '@': m.shift = m.ctrl = true; return true;
    default: return false;
  }
}

bool OneNumber(std::string_view params) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return !params.empty() && std::all_of(params.begin(), params.end(), digit);
}

// Ctrl goes with the keys that move a caret; with any other key it is
// dropped, as the key means nothing then.
bool TakesCtrl(Key key) {
  switch (key) {
    case Key::Left: case Key::Right: case Key::Up: case Key::Down: case Key::Home: case Key::End:
      return true;
    default: return false;
  }
}

Input MouseAt(Mouse m, int x, int y, bool shift) {
  Input in = Input::At(m, std::max(0, y - 1), std::max(0, x - 1));
  in.shift = shift;
  return in;
}

// A mouse report's button byte: left press, release, drag, wheel; other
// buttons mean nothing here.
bool MouseReport(int b, bool released, int x, int y, std::vector<Input>& out) {
  bool shift = b & 4, motion = b & 32, wheel = b & 64;
  int button = b & 3;
  if (b & 128) return false;
  if (wheel) {
    if (button > 1) return false;
    out.push_back(MouseAt(button == 0 ? Mouse::WheelUp : Mouse::WheelDown, x, y, shift));
    return true;
  }
  if (released) {
    if (button == 0 || button == 3) out.push_back(MouseAt(Mouse::Release, x, y, shift));
    return true;
  }
  if (button != 0) return false;
  out.push_back(MouseAt(motion ? Mouse::Drag : Mouse::Press, x, y, shift));
  return true;
}

// Whether bytes is a proper beginning of a valid UTF-8 sequence.
bool Utf8Prefix(std::string_view bytes) {
  unsigned char c = static_cast<unsigned char>(bytes[0]);
  size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (need == 0 || bytes.size() >= need) return false;
  for (size_t k = 1; k < bytes.size(); ++k)
    if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) return false;
  return true;
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8, char32_t (*byteChar)(unsigned char))
    : utf8_(utf8), byteChar_(byteChar) {}

void KeyDecoder::AddSequence(const std::string& bytes, const Input& in) {
  if (bytes.size() >= 2 && bytes[0] == kEsc) table_[bytes] = in;
}

// Alt with a key: only Alt+Down means something (it opens a list); Alt with
// anything else is dropped.
void KeyDecoder::Emit(std::vector<Input>& out, Input in, bool alt) {
  if (alt) {
    if (in.type != Input::Type::Key || in.key != Key::Down) return;
    in = Input::Press(Key::OpenList);
  }
  out.push_back(std::move(in));
}

KeyDecoder::Step KeyDecoder::FromTable(std::string_view buf, size_t at, size_t& used,
                                       std::vector<Input>& out, bool alt, bool& found) {
  std::string_view rest = buf.substr(at);
  found = false;
  const std::pair<const std::string, Input>* best = nullptr;
  for (const auto& entry : table_) {
    const std::string& seq = entry.first;
    if (rest.size() < seq.size()) {
      if (seq.compare(0, rest.size(), rest) == 0) return Step::NeedMore;
    } else if (rest.compare(0, seq.size(), seq) == 0 && (!best || seq.size() > best->first.size())) {
      best = &entry;
    }
  }
  if (!best) return Step::Done;
  found = true;
  used = best->first.size();
  Emit(out, best->second, alt);
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::Csi(std::string_view buf, size_t at, size_t& used,
                                 std::vector<Input>& out, bool alt) {
  size_t i = at + 2;  // after ESC [
  if (i >= buf.size()) return Step::NeedMore;
  if (buf[i] == 'M') {  // an X10 mouse report: three raw bytes follow
    if (i + 3 >= buf.size()) return Step::NeedMore;
    int b = static_cast<unsigned char>(buf[i + 1]) - 32;
    int x = static_cast<unsigned char>(buf[i + 2]) - 32;
    int y = static_cast<unsigned char>(buf[i + 3]) - 32;
    used = i + 4 - at;
    // X10 reports a release as button 3, without saying which.
    bool released = (b & 3) == 3 && !(b & (32 | 64));
    if (!alt && b >= 0) MouseReport(b, released, x, y, out);
    return Step::Done;
  }
  if (buf[i] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (i + 1 >= buf.size()) return Step::NeedMore;
    used = i + 2 - at;
    if (buf[i + 1] == 'A') Emit(out, Input::Press(Key::Help), alt);
    if (buf[i + 1] == 'B') Emit(out, Input::Press(Key::F2), alt);
    if (buf[i + 1] == 'C') Emit(out, Input::Press(Key::F3), alt);
    if (buf[i + 1] == 'D') Emit(out, Input::Press(Key::OpenList), alt);
    return Step::Done;
  }
  size_t start = i;
  while (i < buf.size() && static_cast<unsigned char>(buf[i]) >= 0x30 &&
         static_cast<unsigned char>(buf[i]) <= 0x3F)
    ++i;
  // rxvt ends its Shift forms with '$', elsewhere an intermediate byte
  // that a final one follows.
  bool rxvtShift = i < buf.size() && buf[i] == '$' && OneNumber(buf.substr(start, i - start));
  while (!rxvtShift && i < buf.size() && static_cast<unsigned char>(buf[i]) >= 0x20 &&
         static_cast<unsigned char>(buf[i]) <= 0x2F)
    ++i;
  if (i >= buf.size()) {
    if (i - at > kLongestSequence) {
      used = i - at;  // garbage: dropped
      return Step::Done;
    }
    return Step::NeedMore;
  }
  unsigned char final = static_cast<unsigned char>(buf[i]);
  if (!rxvtShift && (final < 0x40 || final > 0x7E)) {
    used = i - at;  // broken off by a byte that no sequence holds: drop what came
    return Step::Done;
  }
  used = i + 1 - at;
  std::string_view params = buf.substr(start, i - start);
  char priv = params.empty() ? 0 : params[0];
  std::vector<int> n = Numbers(params);
  if (priv == '<') {
    if ((final == 'M' || final == 'm') && !alt) MouseReport(At(n, 0), final == 'm', At(n, 1), At(n, 2), out);
    return Step::Done;
  }
  if (priv == '?' || priv == '>' || priv == '=') return Step::Done;
  if (final == '~' && At(n, 0) == 200) {
    inPaste_ = true;
    paste_.clear();
    return Step::Done;
  }
  Key key;
  Modifiers m;
  if (final == '~') {
    if (!TildeKey(At(n, 0), key)) return Step::Done;
    m = ModifiersOf(At(n, 1));
  } else if (RxvtFinal(final, m)) {
    if (!TildeKey(At(n, 0), key)) return Step::Done;
  } else if (final == 'Z') {
    key = Key::BackTab;
    m = ModifiersOf(At(n, 1));
  } else if (RxvtArrow(static_cast<char>(final), key)) {  // with Shift after CSI
    m.shift = true;
  } else {
    if (!LetterKey(static_cast<char>(final), key)) return Step::Done;
    m = ModifiersOf(At(n, 1));
  }
  if (m.ctrl && !TakesCtrl(key)) return Step::Done;
  Emit(out, Input::Press(key, m.shift, m.ctrl), alt || m.alt);
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::Ss3(std::string_view buf, size_t at, size_t& used,
                                 std::vector<Input>& out, bool alt) {
  size_t i = at + 2;  // after ESC O
  while (i < buf.size() && buf[i] >= '0' && buf[i] <= '9') ++i;
  if (i >= buf.size()) return Step::NeedMore;
  used = i + 1 - at;
  Modifiers m = ModifiersOf(At(Numbers(buf.substr(at + 2, i - at - 2)), 0));
  Key key;
  if (buf[i] == 'M') {
    key = Key::Enter;  // the keypad's Enter
  } else if (RxvtArrow(buf[i], key)) {  // with Ctrl after SS3
    m.ctrl = true;
  } else if (!LetterKey(buf[i], key)) {
    return Step::Done;
  }
  if (m.ctrl && !TakesCtrl(key)) return Step::Done;
  Emit(out, Input::Press(key, m.shift, m.ctrl), alt || m.alt);
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::Escape(std::string_view buf, size_t at, size_t& used,
                                    std::vector<Input>& out, bool alt) {
  if (at + 1 >= buf.size()) return Step::NeedMore;
  bool found;
  if (FromTable(buf, at, used, out, alt, found) == Step::NeedMore) return Step::NeedMore;
  if (found) return Step::Done;
  char next = buf[at + 1];
  if (next == '[') return Csi(buf, at, used, out, alt);
  if (next == 'O') return Ss3(buf, at, used, out, alt);
  if (next == kEsc) {
    // Esc before a sequence: that sequence with Alt. Escs alone are Esc
    // presses, which tmux sends together when they come soon one after another.
    if (at + 2 >= buf.size()) return Step::NeedMore;
    if (buf[at + 2] == kEsc) {
      out.push_back(Input::Press(Key::Escape));
      used = 1;
      return Step::Done;
    }
    size_t inner = 0;
    if (Escape(buf, at + 1, inner, out, true) == Step::NeedMore) return Step::NeedMore;
    used = 1 + inner;
    return Step::Done;
  }
  // Alt with a character: dropped, the whole character with it.
  std::vector<Input> ignored;
  size_t length = 0;
  if (Character(buf, at + 1, length, ignored) == Step::NeedMore) return Step::NeedMore;
  used = 1 + length;
  return Step::Done;
}

KeyDecoder::Step KeyDecoder::Character(std::string_view buf, size_t at, size_t& used,
                                       std::vector<Input>& out) {
  unsigned char c = static_cast<unsigned char>(buf[at]);
  used = 1;
  if (c < 0x20 || c == 0x7F) {
    switch (c) {
      case '\t': out.push_back(Input::Press(Key::Tab)); break;
      case '\r':
        // Keys send a lone CR; CR LF comes only from pasted text, as one line end.
        if (at + 1 < buf.size() && buf[at + 1] == '\n') used = 2;
        out.push_back(Input::Press(Key::Enter));
        break;
      case '\n': out.push_back(Input::Press(Key::Enter)); break;
      case 0x7F: case 0x08: out.push_back(Input::Press(Key::Backspace)); break;
      case 0x0C: out.push_back(Input::Press(Key::Redraw)); break;
      case 0x1A: out.push_back(Input::Press(Key::Suspend)); break;
      case 0x19: out.push_back(Input::Press(Key::Redo)); break;
      case 0x06: out.push_back(Input::Press(Key::Find)); break;
      case 0x07: out.push_back(Input::Press(Key::GoToLine)); break;
      case 0x1D: out.push_back(Input::Press(Key::MatchBracket)); break;
      case 0x01: out.push_back(Input::Press(Key::SelectAll)); break;
      case 0x13: out.push_back(Input::Press(Key::Save)); break;
      case 0x12: out.push_back(Input::Press(Key::Replace)); break;
      case 0x03: out.push_back(Input::Press(Key::Interrupt)); break;
      default: break;  // other control keys mean nothing here
    }
    return Step::Done;
  }
  if (c < 0x80) {
    out.push_back(Input::Typed(std::string(1, static_cast<char>(c))));
    return Step::Done;
  }
  if (!utf8_) {
    char32_t ch = byteChar_ ? byteChar_(c) : 0;
    if (ch >= 0xA0) out.push_back(Input::Typed(Utf8(ch)));
    return Step::Done;
  }
  size_t length = plat::Utf8SequenceLength(buf, at);
  if (length == 0) {
    if (Utf8Prefix(buf.substr(at))) return Step::NeedMore;
    return Step::Done;  // no UTF-8: dropped
  }
  used = length;
  // C1 control characters are no typing.
  bool c1 = c == 0xC2 && static_cast<unsigned char>(buf[at + 1]) < 0xA0;
  if (!c1) out.push_back(Input::Typed(std::string(buf.substr(at, length))));
  return Step::Done;
}

void KeyDecoder::PasteBytes(std::string_view bytes) {
  if (!utf8_) {
    for (unsigned char c : bytes) {
      if (paste_.size() >= kPasteLimit) return;
      if (c < 0x80) paste_ += static_cast<char>(c);
      else if (char32_t ch = byteChar_ ? byteChar_(c) : 0) paste_ += Utf8(ch);
    }
    return;
  }
  size_t room = kPasteLimit - std::min(kPasteLimit, paste_.size());
  paste_.append(bytes.substr(0, room));
}

std::vector<Input> KeyDecoder::Feed(std::string_view bytes) {
  std::vector<Input> out;
  std::string buf = std::move(pending_);
  buf.append(bytes);
  pending_.clear();
  std::string_view view(buf);
  size_t i = 0;
  while (i < view.size()) {
    if (inPaste_) {
      size_t end = view.find(kPasteEnd, i);
      if (end == std::string_view::npos) {
        // Keep back what may be the start of the end mark.
        size_t keep = 0;
        for (size_t k = std::min(kPasteEnd.size() - 1, view.size() - i); k > 0; --k)
          if (view.substr(view.size() - k) == kPasteEnd.substr(0, k)) {
            keep = k;
            break;
          }
        PasteBytes(view.substr(i, view.size() - i - keep));
        i = view.size() - keep;
        break;
      }
      PasteBytes(view.substr(i, end - i));
      out.push_back(Input::Pasted(std::move(paste_)));
      paste_.clear();
      inPaste_ = false;
      i = end + kPasteEnd.size();
      continue;
    }
    size_t used = 0;
    Step step = view[i] == kEsc ? Escape(view, i, used, out, false) : Character(view, i, used, out);
    if (step == Step::NeedMore) break;
    i += used;
  }
  pending_ = std::string(view.substr(i));
  return out;
}

int KeyDecoder::WaitMs() const {
  if (inPaste_) return kPasteWaitMs;
  return pending_.empty() ? -1 : kEscapeWaitMs;
}

std::vector<Input> KeyDecoder::Timeout() {
  std::vector<Input> out;
  if (inPaste_) {
    PasteBytes(pending_);
    out.push_back(Input::Pasted(std::move(paste_)));
    paste_.clear();
    inPaste_ = false;
  } else if (!pending_.empty() && pending_.find_first_not_of(kEsc) == std::string::npos) {
    out.insert(out.end(), pending_.size(), Input::Press(Key::Escape));
  }
  pending_.clear();
  return out;
}

std::string BurstText(const std::vector<Input>& inputs, bool goesOn) {
  std::string text;
  bool printable = false, breaks = false;
  for (const Input& in : inputs) {
    if (in.type != Input::Type::Key) return std::string();
    switch (in.key) {
      case Key::Char: text += in.text; printable = true; break;
      case Key::Tab: text += '\t'; breaks = true; break;
      case Key::Enter: text += '\n'; breaks = true; break;
      default: return std::string();
    }
  }
  return (printable || goesOn) && (breaks || goesOn) ? text : std::string();
}

}  // namespace look
