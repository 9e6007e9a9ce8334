// The scroll bar kind: its arrows, track and thumb; keys, presses and the
// wheel move its value by its small or large change.
#include "platform/screen/draw.h"
#include "platform/screen/kind_look.h"

namespace look {

namespace {

using plat::Control;

class HScrollBarKind final : public KindLook {
 public:
  void Draw(Grid& grid, const Control& c, bool focused) const override {
    Rect r = ControlRect(c);
    DrawBar(grid, r, false, ThumbCell(c), focused);
    // No cursor: over the thumb it would hide the colour that shows the focus.
    if (focused) grid.cursor = {false, r.row, r.col + 1 + ThumbCell(c)};
  }
  void Key(Control& c, const Input& in) const override {
    const plat::RowOptions& s = c.spec().options;
    switch (in.key) {
      case Key::Left: case Key::Up: c.ScrollBy(-s.smallChange); break;
      case Key::Right: case Key::Down: c.ScrollBy(s.smallChange); break;
      case Key::PageUp: c.ScrollBy(-s.largeChange); break;
      case Key::PageDown: c.ScrollBy(s.largeChange); break;
      case Key::Home: c.ScrollTo(s.min); break;
      case Key::End: c.ScrollTo(s.max); break;
      default: break;
    }
  }
  void Press(Control& c, const Input& in) const override {
    const plat::RowOptions& s = c.spec().options;
    Rect r = ControlRect(c);
    switch (BarPartAt(in.col - r.col, r.width, ThumbCell(c))) {
      case BarPart::Back: return c.ScrollBy(-s.smallChange);
      case BarPart::PageBack: return c.ScrollBy(-s.largeChange);
      case BarPart::PageForward: return c.ScrollBy(s.largeChange);
      case BarPart::Forward: return c.ScrollBy(s.smallChange);
      case BarPart::Thumb: return;
    }
  }
  void Pointer(Control& c, const Input& in) const override {
    int step = c.spec().options.smallChange;
    if (in.mouse == Mouse::WheelUp) c.ScrollBy(-step);
    else if (in.mouse == Mouse::WheelDown) c.ScrollBy(step);
  }
};

}  // namespace

const KindLook& HScrollBarLook() { static const HScrollBarKind look; return look; }

}  // namespace look
