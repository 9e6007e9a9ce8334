// A key, a mouse report or a paste, as the terminal delivers it to the look.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace look {

enum class Key {
  Char, Tab, BackTab, Enter, Escape, Backspace, Delete,
  Up, Down, Left, Right, Home, End, PageUp, PageDown,
  OpenList,  // Alt+Down or F4
  Help,      // F1
  F2, F3,    // the form's own, where it binds them
  Redraw,    // Ctrl-L
  Suspend,   // Ctrl-Z: in an editable text it undoes
  Redo,      // Ctrl-Y
  Find,      // Ctrl-F
  GoToLine,  // Ctrl-G
  SelectAll, // Ctrl-A
  Save,      // Ctrl-S
  Replace,   // Ctrl-R
  MatchBracket,  // Ctrl-]
  Interrupt,     // Ctrl-C: nothing on the forms; it stops a batch that is followed
};

// DoubleClick is the second press of a double click; the first came as Press.
enum class Mouse { Press, Release, Drag, WheelUp, WheelDown, DoubleClick };

struct Input {
  // Paste: text that the terminal marked as pasted, never keys.
  enum class Type { Key, Mouse, Paste } type = Type::Key;
  Key key = Key::Char;
  std::string text;  // the typed character or the pasted text, UTF-8
  bool shift = false;
  bool ctrl = false;  // with the arrows, Home and End
  Mouse mouse = Mouse::Press;
  int row = 0, col = 0;
  long ms = 0;  // when a key came, in ms of a steady clock: typing that goes on

  static Input Press(Key key, bool shift = false, bool ctrl = false) {
    Input in;
    in.key = key;
    in.shift = shift;
    in.ctrl = ctrl;
    return in;
  }
  static Input Typed(std::string text) {
    Input in;
    in.text = std::move(text);
    return in;
  }
  static Input Pasted(std::string text) {
    Input in;
    in.type = Type::Paste;
    in.text = std::move(text);
    return in;
  }
  static Input At(Mouse mouse, int row, int col) {
    Input in;
    in.type = Type::Mouse;
    in.mouse = mouse;
    in.row = row;
    in.col = col;
    return in;
  }
  // A press, single or the second of a double click.
  bool Pressed() const {
    return type == Type::Mouse && (mouse == Mouse::Press || mouse == Mouse::DoubleClick);
  }
};

// What a press lands on: what was in front (a count that changes whenever a
// form or box comes, goes or moves to the front), and the control or button
// under the pointer (-1 for none) of the form or box that owns it.
struct PressTarget {
  uint64_t front = 0;
  const void* owner = nullptr;
  int part = -1;
  bool operator==(const PressTarget& o) const {
    return front == o.front && owner == o.owner && part == o.part;
  }
};

// Tells the second press of a double click from a first: at the same cell,
// within kIntervalMs, on the same thing as the first. A first press that
// changed what is in front (it closed a box, replaced a form) makes a quick
// second press at its cell one aimed at what is gone: that press is dropped.
// A third press, or one after a key, starts anew.
class DoubleClicks {
 public:
  static constexpr long kIntervalMs = 400;
  // The press as a first or second one, or nothing when it is dropped.
  std::optional<Mouse> Press(int row, int col, long nowMs, const PressTarget& target) {
    bool soon = pending_ && row == row_ && col == col_ && nowMs - at_ <= kIntervalMs;
    if (soon && frontAfter_ != first_.front) {
      pending_ = false;
      return std::nullopt;
    }
    bool second = soon && target == first_;
    pending_ = !second;
    row_ = row;
    col_ = col;
    at_ = nowMs;
    first_ = target;
    frontAfter_ = target.front;
    return second ? Mouse::DoubleClick : Mouse::Press;
  }
  // What was in front once the last press was handled.
  void Handled(uint64_t front) { frontAfter_ = front; }
  // A key came between: the next press is a first one.
  void Reset() { pending_ = false; }

 private:
  bool pending_ = false;
  int row_ = 0, col_ = 0;
  long at_ = 0;
  PressTarget first_;
  uint64_t frontAfter_ = 0;
};

}  // namespace look
