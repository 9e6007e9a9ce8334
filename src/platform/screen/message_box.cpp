/*
 * Lays out, draws and runs a modal box of text and buttons, optionally with a one-line field. No
 * layout is stored: Draw and Handle each work it out again through Fit from the text, the screen
 * size and the form under the box, so both must be given the same size for clicks to land on what
 * is shown. Drawing and input share focus_, where -1 stands for the field. Handle returns a result
 * only when an input closes the box, and the typed text then stays readable in the field.
 */
#include "platform/screen/message_box.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "platform/screen/draw.h"
#include "platform/screen/fitted_lines.h"
#include "platform/screen/line_field.h"

namespace look {

namespace {
constexpr int kBoxBack = 7, kBoxFore = 0;
constexpr int kButtonGap = 2;
constexpr int kFieldWidth = 40, kFieldFore = 0, kFieldBack = 15;
constexpr int kFieldRows = 2;  // a blank row and the field

// The part of a form that the screen shows.
Rect Within(const Rect& r, int cols, int rows) {
  // Only the right and bottom edges are clipped. A form at column 60, 40 wide, on 80 columns
  // counts as 20 wide, so a box is centred on its visible part.
  int bottom = std::min(r.row + r.height, rows), right = std::min(r.col + r.width, cols);
  return {r.row, r.col, bottom - r.row, right - r.col};
}

// Where a box of that size starts when centred on an area that starts at
// `start` and is `span` long, kept on a screen `screen` long.
int Centre(int start, int span, int size, int screen) {
  // The lower bound is applied last, so a box larger than the screen starts at 0 and loses its far
  // end, not its start. With start 60, span 20, size 30 and screen 80, 55 is pulled back to 50.
  return std::max(0, std::min(start + (span - size) / 2, screen - size));
}

// Empty text gives one empty line, and a closing CR LF gives an empty last line. A lone CR or LF
// does not split.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}
}  // namespace

MessageBoxView::MessageBoxView(const std::string& text, int style, std::string title)
    : lines_(SplitCrLf(text)), title_(std::move(title)) {
  // The low three bits choose the buttons, and any value but 1 or 3 gives OK alone. Each branch
  // must set escapeResult_, which has no initial value.
  if ((style & 7) == 3) {
    buttons_ = {{"Yes", plat::kResultYes}, {"No", plat::kResultNo}, {"Cancel", plat::kResultCancel}};
    escapeResult_ = plat::kResultCancel;
  } else if ((style & 7) == 1) {
    buttons_ = {{"OK", plat::kResultOk}, {"Cancel", plat::kResultCancel}};
    // Only the two-button box heeds the default-button bits; the others start on their first
    // button.
    focus_ = (style & 0x300) == 0x100 ? 1 : 0;
    escapeResult_ = plat::kResultCancel;
  } else {
    buttons_ = {{"OK", plat::kResultOk}};
    escapeResult_ = plat::kResultOk;
  }
}

MessageBoxView MessageBoxView::InputBox(const std::string& prompt, std::string title) {
  MessageBoxView box(prompt, plat::kOkCancelDefaultCancel, std::move(title));
  box.hasField_ = true;
  // Replaces the focus on Cancel that the style just set.
  box.focus_ = -1;
  return box;
}

int MessageBoxView::ButtonsWidth() const {
  int w = 0;
  for (const Button& b : buttons_) w += b.Width() + kButtonGap;
  return w - kButtonGap;
}

// The 5 rows are the two borders, the row above the text, the blank row under it and the buttons.
// On 24 rows that leaves 19 for text, or 17 with a field.
int MessageBoxView::TextRows(int rows) const { return rows - 5 - (hasField_ ? kFieldRows : 0); }

// A box that fits is as wide as its longest line, its title or its buttons
// and as tall as its text; fitting changes only what would pass an edge.
MessageBoxView::Layout MessageBoxView::Fit(int cols, int rows) const {
  int widest = TextWidth(cols);
  int fieldRows = hasField_ ? kFieldRows : 0;
  Layout box;
  box.title = CutToCells(title_, widest - 2);
  box.lines = FitLines(lines_, widest, TextRows(rows));
  // Buttons are never cut or wrapped: Yes, No and Cancel take 7 + 6 + 10 and two gaps of 2, so 27
  // cells and a frame of at least 31, even on a narrower screen.
  int inner = std::max(ButtonsWidth(), CellsOf(box.title) + 2);
  if (hasField_) inner = std::max(inner, std::min(kFieldWidth, widest));
  for (const std::string& line : box.lines) inner = std::max(inner, CellsOf(line));
  int width = inner + 4;
  int height = static_cast<int>(box.lines.size()) + 5 + fieldRows;
  Rect area = over_ ? Within(FormRect(*over_), cols, rows) : Rect{0, 0, rows, cols};
  box.frame = {Centre(area.row, area.height, height, rows), Centre(area.col, area.width, width, cols),
               height, width};
  return box;
}

Rect MessageBoxView::Frame(int cols, int rows) const { return Fit(cols, rows).frame; }

bool MessageBoxView::ShowsAll(int cols, int rows) const {
  size_t wrapped = FitLines(lines_, TextWidth(cols), std::numeric_limits<int>::max()).size();
  // Compared as signed numbers, because TextRows is negative on a screen of fewer than 5 rows.
  return static_cast<long>(wrapped) <= TextRows(rows);
}

Rect MessageBoxView::ButtonRect(const Rect& frame, size_t index) const {
  int col = frame.col + (frame.width - ButtonsWidth()) / 2;
  for (size_t k = 0; k < index; ++k)
    col += buttons_[k].Width() + kButtonGap;
  return {frame.row + frame.height - 2, col, 1, buttons_[index].Width()};
}

// Under the text, a blank row and the field, then a blank row and the buttons.
Rect MessageBoxView::FieldRect(const Rect& frame) const {
  return {frame.row + frame.height - 4, frame.col + 2, 1, frame.width - 4};
}

void MessageBoxView::Draw(Grid& grid, const plat::Desktop& desktop) const {
  Layout box = Fit(grid.Cols(), grid.Rows());
  const Rect& f = box.frame;
  grid.Fill(f.row, f.col, f.height, f.width, kBoxFore, kBoxBack);
  DrawBox(grid, f.row, f.col, f.height, f.width, Line::Double, kBoxFore, kBoxBack);
  DrawTitleBar(grid, f, box.title, desktop.colours[plat::kTitleFore], desktop.colours[plat::kTitleBack]);
  for (size_t k = 0; k < box.lines.size(); ++k)
    grid.Text(f.row + 2 + static_cast<int>(k), f.col + 2, box.lines[k], kBoxFore, kBoxBack, f.width - 4);
  for (size_t k = 0; k < buttons_.size(); ++k) {
    Rect b = ButtonRect(f, k);
    bool focused = static_cast<int>(k) == focus_;
    int fore = focused ? 15 : kBoxFore, back = focused ? 1 : 3;
    grid.Text(b.row, b.col, "[ " + buttons_[k].caption + " ]", fore, back, b.width);
    if (focused) grid.Standout(b.row, b.col, 1, b.width);
    // At most one cursor is set: with the field focused, focus_ is -1 and matches no button.
    if (focused) grid.cursor = {false, b.row, b.col + 2};
  }
  if (!hasField_) return;
  DrawLineField(grid, FieldRect(f), field_, kFieldFore, kFieldBack, FieldFocused());
}

void MessageBoxView::MoveFocus(int delta) {
  // The field counts as one more stop before the first button. With two buttons n is 3, so from
  // the field (-1) a step back gives (0 - 1 + 3) % 3 - 1 = 1, the last button. Adding n keeps the
  // remainder from going negative.
  int first = hasField_ ? -1 : 0, n = static_cast<int>(buttons_.size()) - first;
  focus_ = (focus_ - first + delta + n) % n + first;
}

std::optional<int> MessageBoxView::Handle(const Input& in, int cols, int rows) {
  if (hasField_) field_.SetWidth(FieldRect(Frame(cols, rows)).width);
  if (in.type == Input::Type::Paste) {
    // Text for the field, never a press of a button; refused whole, as in
    // any box, where the field cannot hold it.
    if (!FieldFocused()) return std::nullopt;
    // Line ends go first, so the limit is checked against what would really be typed.
    std::string text = plat::WithoutLineEnds(in.text);
    if (field_.Fits(text.size())) field_.Type(text);
    else plat::Warning(plat::PasteRefusal(plat::kTextLimit));
    return std::nullopt;
  }
  if (in.type == Input::Type::Mouse) {
    // A button acts once released over where it was pressed.
    bool released = in.mouse == Mouse::Release;
    // Leaves before armed_ is touched, so a drag between press and release does not disarm the
    // button.
    if (!in.Pressed() && !released) return std::nullopt;
    // Every press or release uses up the armed button. Pressing button 0 and releasing over button
    // 1 compares 0 with 1 and does nothing, and a later stray release finds -1.
    int armed = std::exchange(armed_, -1);
    Rect f = Frame(cols, rows);
    for (size_t k = 0; k < buttons_.size(); ++k) {
      if (!ButtonRect(f, k).Contains(in.row, in.col)) continue;
      if (released) return armed == static_cast<int>(k) ? std::optional<int>(buttons_[k].result) : std::nullopt;
      focus_ = armed_ = static_cast<int>(k);
    }
    if (!released && hasField_ && FieldRect(f).Contains(in.row, in.col)) focus_ = -1;
    return std::nullopt;
  }
  // The field goes first, so Left, Right and a space edit it. Enter and characters must end here,
  // since below they index buttons_ with focus_, which is -1 now. Tab, Up, Down and Escape fall
  // through.
  if (FieldFocused()) {
    if (in.key == Key::Enter) return plat::kResultOk;
    if (LineFieldKey(field_, in)) return std::nullopt;
  }
  switch (in.key) {
    case Key::Enter: return buttons_[static_cast<size_t>(focus_)].result;
    case Key::Escape: return escapeResult_;
    case Key::Char:
      if (in.text == " ") return buttons_[static_cast<size_t>(focus_)].result;
      return std::nullopt;
    case Key::Tab: case Key::Right: case Key::Down: MoveFocus(1); return std::nullopt;
    case Key::BackTab: case Key::Left: case Key::Up: MoveFocus(-1); return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace look
