// The kinds that show a caption: labels and frames, which never take the
// focus, and the buttons, check boxes and options that a key or a press
// clicks.
#include <algorithm>
#include <vector>

#include "platform/screen/draw.h"
#include "platform/screen/kind_look.h"

namespace look {

namespace {

using plat::Control;

// Draws one row of text, centred or else from the left edge, and cut to width cells. Widths are
// counted in screen cells, not bytes, so that UTF-8 captions line up.
void DrawCaption(Grid& grid, int row, int col, int width, const std::string& text, plat::Align align,
                 int fore, int back) {
  int len = std::min(CellsOf(text), width);
  // With col 20 and width 10, a caption of 5 cells starts at 22, the odd blank falling on its
  // right. One of 14 cells would start at 18, left of its field, so the next line moves it back to
  // 20 and its end is cut instead.
  int at = align == plat::Align::Centre ? col + (width - CellsOf(text)) / 2 : col;
  if (at < col) at = col;
  grid.Text(row, at, text, fore, back, len);
}

bool IsSpace(const Input& in) { return in.key == Key::Char && in.text == " "; }

class LabelKind final : public KindLook {
 public:
  void Draw(Grid& grid, const Control& c, bool) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    // The fill covers the whole rectangle though the caption takes only its first row, so nothing
    // drawn earlier shows through a taller label.
    grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
    DrawCaption(grid, r.row, r.col, r.width, c.Caption(), s.options.align, ControlFore(s), ControlBack(s));
  }
};

class FrameKind final : public KindLook {
 public:
  void Draw(Grid& grid, const Control& c, bool) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    grid.Fill(r.row, r.col, r.height, r.width, ControlFore(s), ControlBack(s));
    // The box comes before the caption, which is written over its top line. Starting one cell in
    // and giving up two cells of width keeps both corners: a frame 20 wide shows at most 18 cells
    // of caption.
    DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, ControlFore(s), ControlBack(s));
    if (!c.Caption().empty())
      grid.Text(r.row, r.col + 1, c.Caption(), ControlFore(s), ControlBack(s), r.width - 2);
  }
};

class CommandButtonKind final : public KindLook {
 public:
  // The focus shows in the caption row alone, which a Tab then changes on
  // two buttons; white on black stands out from a face of any colour.
  void Draw(Grid& grid, const Control& c, bool focused) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    int fore = ControlFore(s), back = ControlBack(s);
    grid.Fill(r.row, r.col, r.height, r.width, fore, back);
    DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, fore, back);
    int row = r.row + r.height / 2;
    if (focused) {
      fore = kFocusFore;
      back = kFocusBack;
      grid.Fill(row, r.col + 1, 1, r.width - 2, fore, back);
    }
    DrawCaption(grid, row, r.col + 1, r.width - 2, c.Caption(), plat::Align::Centre, fore, back);
    if (focused) grid.Standout(row, r.col + 1, 1, r.width - 2);
  }
  void Key(Control& c, const Input& in) const override {
    if (in.key == Key::Enter || IsSpace(in)) c.Click();
  }
  bool ClicksOnRelease() const override { return true; }
  bool PressedByEscape(const Control& c) const override { return c.spec().options.cancel; }
};

// A check box or an option button: its mark, a blank and its caption; a
// space or a press and release over it clicks it.
class ToggleKind : public KindLook {
 public:
  void Draw(Grid& grid, const Control& c, bool focused) const override {
    const plat::ControlSpec& s = c.spec();
    Rect r = ControlRect(c);
    grid.Fill(r.row, r.col, 1, r.width, ControlFore(s), ControlBack(s));
    grid.Text(r.row, r.col, Mark(c.Value()), ControlFore(s), ControlBack(s), r.width);
    if (!focused)
      return (void)grid.Text(r.row, r.col + 4, c.Caption(), ControlFore(s), ControlBack(s), r.width - 4);
    int cells = std::min(CellsOf(c.Caption()), r.width - 4);
    grid.Text(r.row, r.col + 4, c.Caption(), kFocusFore, kFocusBack, cells);
    grid.Standout(r.row, r.col + 4, 1, cells);
    grid.cursor = {true, r.row, r.col + 1};
  }
  void Key(Control& c, const Input& in) const override {
    if (IsSpace(in)) c.Click();
    else OtherKey(c, in);
  }
  bool ClicksOnRelease() const override { return true; }

 protected:
  virtual const char* Mark(int value) const = 0;
  virtual void OtherKey(Control&, const Input&) const {}
};

class CheckBoxKind final : public ToggleKind {
  // Any value but 0 shows as checked.
  const char* Mark(int value) const override { return value ? "[X]" : "[ ]"; }
};

class OptionButtonKind final : public ToggleKind {
  const char* Mark(int value) const override { return value ? "(•)" : "( )"; }
  // Arrows move to the next option of the group and choose it.
  void OtherKey(Control& c, const Input& in) const override {
    int step = in.key == Key::Down || in.key == Key::Right ? 1
               : in.key == Key::Up || in.key == Key::Left  ? -1
                                                           : 0;
    // Any other key is left without effect.
    if (step == 0) return;
    std::vector<Control*> group = c.OptionGroup();
    int n = static_cast<int>(group.size());
    int at = static_cast<int>(std::find(group.begin(), group.end(), &c) - group.begin());
    // Adding n keeps the left side of % from going negative, so the choice wraps: in a group of 3,
    // Up from index 0 gives (0 - 1 + 3) % 3 = 2. This relies on c being in its own group.
    Control& next = *group[static_cast<size_t>((at + step + n) % n)];
    c.form().SetFocus(next);
    next.Click();
  }
};

}  // namespace

// One object serves all controls of its kind, since these classes keep no fields: what differs
// between controls comes in with the Control.
const KindLook& LabelLook() { static const LabelKind look; return look; }
const KindLook& FrameLook() { static const FrameKind look; return look; }
const KindLook& CommandButtonLook() { static const CommandButtonKind look; return look; }
const KindLook& CheckBoxLook() { static const CheckBoxKind look; return look; }
const KindLook& OptionButtonLook() { static const OptionButtonKind look; return look; }

}  // namespace look
