/*
 * Maps one input to a new picture index, a help call or the end of the show; it draws nothing
 * itself.
 */
#include "platform/screen/picture_steps.h"

namespace look {

bool PictureSteps::Take(const Input& in, plat::PictureShow& show) {
  if (in.type == Input::Type::Mouse)
    return in.mouse != Mouse::Press && in.mouse != Mouse::DoubleClick;
  if (in.type != Input::Type::Key || count_ <= 0) return false;
  switch (in.key) {
    // Adding count_ first keeps the remainder from going negative: with 3 pictures, index 0 steps
    // back to 2.
    case Key::Left: case Key::Up: index_ = (index_ + count_ - 1) % count_; return true;
    case Key::Right: case Key::Down: index_ = (index_ + 1) % count_; return true;
    case Key::Help: show.Help(); return true;
    default: return false;
  }
}

}  // namespace look
