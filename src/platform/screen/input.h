// A key or a mouse report, as the terminal delivers it to the look.
#pragma once
#include <string>

namespace look {

enum class Key {
  Char, Tab, BackTab, Enter, Escape, Backspace, Delete,
  Up, Down, Left, Right, Home, End, PageUp, PageDown,
  OpenList,  // Alt+Down or F4
};

// DoubleClick is the second press of a double click; the first came as Press.
enum class Mouse { Press, Release, Drag, WheelUp, WheelDown, DoubleClick };

struct Input {
  enum class Type { Key, Mouse } type = Type::Key;
  Key key = Key::Char;
  std::string text;  // the typed character, UTF-8
  bool shift = false;
  Mouse mouse = Mouse::Press;
  int row = 0, col = 0;

  static Input Press(Key key, bool shift = false) {
    Input in;
    in.key = key;
    in.shift = shift;
    return in;
  }
  static Input Typed(std::string text) {
    Input in;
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

// Tells the second press of a double click from a first: at the same cell,
// within kIntervalMs of the press before. A third press starts anew.
class DoubleClicks {
 public:
  static constexpr long kIntervalMs = 400;
  Mouse Press(int row, int col, long nowMs) {
    bool second = pending_ && row == row_ && col == col_ && nowMs - at_ <= kIntervalMs;
    pending_ = !second;
    row_ = row;
    col_ = col;
    at_ = nowMs;
    return second ? Mouse::DoubleClick : Mouse::Press;
  }
  // A double click told by other means: the next press starts anew.
  void Forget() { pending_ = false; }

 private:
  bool pending_ = false;
  int row_ = 0, col_ = 0;
  long at_ = 0;
};

}  // namespace look
