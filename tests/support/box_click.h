// A click on a box as a hand makes it: the press, then the release at the
// same cell, which is what presses a button.
#pragma once
#include <optional>

#include "platform/screen/message_box.h"

namespace testing_support {

inline std::optional<int> ClickBox(look::MessageBoxView& box, int row, int col, int cols = 80, int rows = 25) {
  if (std::optional<int> early = box.Handle(look::Input::At(look::Mouse::Press, row, col), cols, rows))
    return early;
  return box.Handle(look::Input::At(look::Mouse::Release, row, col), cols, rows);
}

// A key or paste as it comes; a press as a whole click at its cell.
inline std::optional<int> Answer(look::MessageBoxView& box, const look::Input& in, int cols = 80, int rows = 25) {
  if (in.type == look::Input::Type::Mouse && in.mouse == look::Mouse::Press)
    return ClickBox(box, in.row, in.col, cols, rows);
  return box.Handle(in, cols, rows);
}

}  // namespace testing_support
