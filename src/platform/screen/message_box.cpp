#include "platform/screen/message_box.h"

#include <algorithm>

#include "platform/frontend.h"
#include "platform/screen/draw.h"

namespace look {

namespace {
constexpr int kBoxBack = 7, kBoxFore = 0;
constexpr int kButtonGap = 2;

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
  if ((style & 7) == 1) {
    buttons_ = {{"OK", plat::kResultOk}, {"Cancel", plat::kResultCancel}};
    focus_ = (style & 0x300) == 0x100 ? 1 : 0;
    escapeResult_ = plat::kResultCancel;
  } else {
    buttons_ = {{"OK", plat::kResultOk}};
    escapeResult_ = plat::kResultOk;
  }
}

int MessageBoxView::ButtonsWidth() const {
  int w = 0;
  for (const Button& b : buttons_) w += static_cast<int>(b.caption.size()) + 4 + kButtonGap;
  return w - kButtonGap;
}

Rect MessageBoxView::Frame(int cols, int rows) const {
  int inner = std::max(ButtonsWidth(), CellsOf(title_) + 2);
  for (const std::string& line : lines_) inner = std::max(inner, CellsOf(line));
  int width = inner + 4;
  int height = static_cast<int>(lines_.size()) + 5;
  return {std::max(0, (rows - height) / 2), std::max(0, (cols - width) / 2), height, width};
}

Rect MessageBoxView::ButtonRect(const Rect& frame, size_t index) const {
  int col = frame.col + (frame.width - ButtonsWidth()) / 2;
  for (size_t k = 0; k < index; ++k)
    col += static_cast<int>(buttons_[k].caption.size()) + 4 + kButtonGap;
  return {frame.row + frame.height - 2, col, 1, static_cast<int>(buttons_[index].caption.size()) + 4};
}

void MessageBoxView::Draw(Grid& grid, const plat::Desktop& desktop) const {
  Rect f = Frame(grid.Cols(), grid.Rows());
  grid.Fill(f.row, f.col, f.height, f.width, kBoxFore, kBoxBack);
  DrawBox(grid, f.row, f.col, f.height, f.width, Line::Double, kBoxFore, kBoxBack);
  DrawTitleBar(grid, f, title_, desktop.colours[plat::kTitleFore], desktop.colours[plat::kTitleBack]);
  for (size_t k = 0; k < lines_.size(); ++k)
    grid.Text(f.row + 2 + static_cast<int>(k), f.col + 2, lines_[k], kBoxFore, kBoxBack, f.width - 4);
  for (size_t k = 0; k < buttons_.size(); ++k) {
    Rect b = ButtonRect(f, k);
    bool focused = static_cast<int>(k) == focus_;
    int fore = focused ? 15 : kBoxFore, back = focused ? 1 : 3;
    grid.Text(b.row, b.col, "[ " + buttons_[k].caption + " ]", fore, back, b.width);
    if (focused) grid.cursor = {false, b.row, b.col + 2};
  }
}

std::optional<int> MessageBoxView::Handle(const Input& in, int cols, int rows) {
  int n = static_cast<int>(buttons_.size());
  if (in.type == Input::Type::Mouse) {
    if (!in.Pressed()) return std::nullopt;
    Rect f = Frame(cols, rows);
    for (size_t k = 0; k < buttons_.size(); ++k)
      if (ButtonRect(f, k).Contains(in.row, in.col)) return buttons_[k].result;
    return std::nullopt;
  }
  switch (in.key) {
    case Key::Enter: return buttons_[static_cast<size_t>(focus_)].result;
    case Key::Escape: return escapeResult_;
    case Key::Char:
      if (in.text == " ") return buttons_[static_cast<size_t>(focus_)].result;
      return std::nullopt;
    case Key::Tab: case Key::Right: case Key::Down: focus_ = (focus_ + 1) % n; return std::nullopt;
    case Key::BackTab: case Key::Left: case Key::Up: focus_ = (focus_ + n - 1) % n; return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace look
