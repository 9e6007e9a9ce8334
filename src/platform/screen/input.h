// A key or a mouse report, as the terminal delivers it to the look.
#pragma once
#include <string>

namespace look {

enum class Key {
  Char, Tab, BackTab, Enter, Escape, Backspace, Delete,
  Up, Down, Left, Right, Home, End, PageUp, PageDown,
  OpenList,  // Alt+Down or F4
};

enum class Mouse { Press, Release, Drag, WheelUp, WheelDown };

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
};

}  // namespace look
