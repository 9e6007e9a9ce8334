/*
 * Paints the desktop, or only what meets the grid's clip, by laying later things over earlier
 * ones. DrawDesktop clears the ground where needed and draws the shown forms in order; each form
 * fills its rectangle, then draws its border, its controls and last a dropped list. Within the
 * border the box lines come first, and the texts then replace some of them.
 */
#include <algorithm>

#include "platform/screen/draw.h"
#include "platform/screen/geometry.h"

namespace look {

void DrawBox(Grid& grid, int row, int col, int height, int width, Line line, int fore, int back) {
  if (height < 2 || width < 2) return;
  bool dbl = line == Line::Double;
  char32_t h = dbl ? U'═' : U'─', v = dbl ? U'║' : U'│';
  int bottom = row + height - 1, right = col + width - 1;
  for (int c = col + 1; c < right; ++c) {
    grid.Put(row, c, h, fore, back);
    grid.Put(bottom, c, h, fore, back);
  }
  for (int r = row + 1; r < bottom; ++r) {
    grid.Put(r, col, v, fore, back);
    grid.Put(r, right, v, fore, back);
  }
  grid.Put(row, col, dbl ? U'╔' : U'┌', fore, back);
  grid.Put(row, right, dbl ? U'╗' : U'┐', fore, back);
  grid.Put(bottom, col, dbl ? U'╚' : U'└', fore, back);
  grid.Put(bottom, right, dbl ? U'╝' : U'┘', fore, back);
}

void DrawFocusFrame(Grid& grid, const Rect& r, int ground) {
  // On a ground of 1 or 9 the ring's blue background would merge with the inside of the box, so
  // the two colours are swapped.
  bool blueGround = ground == 1 || ground == 9;
  DrawBox(grid, r.row, r.col, r.height, r.width, Line::Single, blueGround ? 1 : 15, blueGround ? 15 : 1);
  grid.Standout(r.row, r.col, 1, r.width);
  grid.Standout(r.row + r.height - 1, r.col, 1, r.width);
  grid.Standout(r.row, r.col, r.height, 1);
  grid.Standout(r.row, r.col + r.width - 1, r.height, 1);
}

namespace {

// A text of at most room cells from a column on, between two blanks.
void DrawBlankedText(Grid& grid, int row, int at, const std::string& text, int room, int fore, int back) {
  int len = std::min(CellsOf(text), room);
  // An empty text, or a frame so narrow that the room is zero or less, leaves the border line
  // unbroken, without blanks.
  if (len <= 0) return;
  grid.Put(row, at - 1, U' ', fore, back);
  grid.Text(row, at, text, fore, back, len);
  grid.Put(row, at + len, U' ', fore, back);
}

}  // namespace

void DrawBorderText(Grid& grid, int row, const Rect& frame, const std::string& text, int fore, int back) {
  // A text of 30 cells in a frame 20 wide is cut to 16 and starts at the frame's column plus 2,
  // its blanks falling right beside the corners.
  int len = std::min(CellsOf(text), frame.width - 4);
  DrawBlankedText(grid, row, frame.col + (frame.width - len) / 2, text, len, fore, back);
}

void DrawBottomBorder(Grid& grid, const plat::Form& form, const Rect& frame) {
  const plat::FormSpec& s = form.spec();
  int row = frame.row + frame.height - 1;
  std::string status = form.status ? form.status() : "";
  if (status.empty()) return DrawBorderText(grid, row, frame, form.keyList, s.fore, s.back);
  // Corner, a cell of line, a blank, the text, a blank, a cell of line, corner.
  int statusCells = std::min(CellsOf(status), frame.width - 6);
  // In a frame 40 wide a status of 10 cells takes offsets 27 to 36, its right blank 37. The key
  // line starts at 3 and gets 27 - 3 - 3 = 21 cells, so at least one cell of line stays between
  // the blanks of the two texts.
  int statusAt = frame.col + frame.width - 3 - statusCells;
  DrawBlankedText(grid, row, statusAt, status, statusCells, s.fore, s.back);
  int keysAt = frame.col + 3;
  DrawBlankedText(grid, row, keysAt, form.keyList, statusAt - 3 - keysAt, s.fore, s.back);
}

void DrawTitleBar(Grid& grid, const Rect& frame, const std::string& title, int fore, int back) {
  // Each cell's character is read back and put again in the new colours, so the box must already
  // be drawn; cells outside the grid are skipped before reading.
  for (int c = frame.col; c < frame.col + frame.width; ++c)
    if (grid.Inside(frame.row, c)) grid.Put(frame.row, c, grid.At(frame.row, c).ch, fore, back);
  DrawBorderText(grid, frame.row, frame, title, fore, back);
}

namespace {

// While the grid is clipped to the cells that changed, what lies outside
// them is not drawn at all.
bool MeetsClip(const Grid& grid, const Rect& r) {
  return !grid.Clipped() || grid.Meets(r.row, r.col, r.height, r.width);
}

}  // namespace

void DrawForm(Grid& grid, const plat::Form& form, bool active, const plat::Desktop& desktop) {
  const plat::FormSpec& s = form.spec();
  Rect r = FormRect(form);
  if (MeetsClip(grid, r)) grid.Fill(r.row, r.col, r.height, r.width, s.fore, s.back);
  // The four edges are tested apart because a clip wholly inside the form meets its rectangle but
  // not its border, which then needs no drawing.
  bool border = MeetsClip(grid, {r.row, r.col, 1, r.width}) ||
                MeetsClip(grid, {r.row + r.height - 1, r.col, 1, r.width}) ||
                MeetsClip(grid, {r.row, r.col, r.height, 1}) ||
                MeetsClip(grid, {r.row, r.col + r.width - 1, r.height, 1});
  if (border && s.borderStyle != 0) {
    DrawBox(grid, r.row, r.col, r.height, r.width, s.borderStyle == 2 ? Line::Double : Line::Single,
            s.fore, s.back);
    if (active) {
      DrawTitleBar(grid, r, form.caption, desktop.colours[plat::kTitleFore],
                   desktop.colours[plat::kTitleBack]);
      grid.Standout(r.row, r.col, 1, r.width);
    } else
      DrawTitleBar(grid, r, form.caption, s.fore, s.back);
    DrawBottomBorder(grid, form, r);
  }
  const plat::Control* focus = active ? form.Focused() : nullptr;
  const plat::Control* dropped = nullptr;
  for (const auto& c : form.Controls()) {
    // Noted before the clip test, since the open list may meet the clip when its control doesn't;
    // it is drawn after the loop to lie over the other controls.
    if (c->Dropped()) dropped = c.get();
    if (grid.Clipped() && !MeetsClip(grid, ControlRect(*c))) continue;
    DrawControl(grid, *c, c.get() == focus);
  }
  if (dropped && MeetsClip(grid, ListRect(*dropped))) DrawOpenList(grid, *dropped);
}

void DrawDesktop(Grid& grid, const plat::Desktop& desktop) {
  // The desktop shows only where no form covers the whole screen.
  bool covered = false;
  for (const plat::Form* form : desktop.shown) {
    Rect r = FormRect(*form);
    covered = covered || (r.row <= 0 && r.col <= 0 && r.row + r.height >= grid.Rows() &&
                          r.col + r.width >= grid.Cols());
  }
  if (!covered) grid.Fill(0, 0, grid.Rows(), grid.Cols(), kDefaultFore, kDesktopBack);
  // Drawn again in part, the cursor stays unless the focused control is
  // drawn again (look::Frames sees to it).
  if (!grid.Clipped()) grid.cursor = Cursor{};
  for (const plat::Form* form : desktop.shown) DrawForm(grid, *form, form == desktop.Active(), desktop);
}

}  // namespace look
