// The modal message box: its layout, its drawing and its keys and clicks.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace look {

class MessageBoxView {
 public:
  MessageBoxView(const std::string& text, int style, std::string title);

  // Centred on a screen of that size.
  Rect Frame(int cols, int rows) const;
  void Draw(Grid& grid, const plat::Desktop& desktop) const;
  // The result once the box is closed by this input.
  std::optional<int> Handle(const Input& in, int cols, int rows);

  const std::vector<std::string>& Lines() const { return lines_; }
  int FocusedButton() const { return focus_; }

 private:
  struct Button {
    std::string caption;
    int result;
  };
  Rect ButtonRect(const Rect& frame, size_t index) const;
  int ButtonsWidth() const;
  std::vector<std::string> lines_;
  std::string title_;
  std::vector<Button> buttons_;
  int focus_ = 0;
  int escapeResult_;
};

}  // namespace look
