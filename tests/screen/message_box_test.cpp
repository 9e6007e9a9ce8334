#include <gtest/gtest.h>

#include "platform/frontend.h"
#include "platform/screen/message_box.h"
#include "support/grid_cells.h"

namespace {

using look::Input;
using look::Key;
using look::MessageBoxView;

TEST(MessageBox, LinesStandAsOneLeftAlignedBlockWithTheTitleInTheBorder) {
  look::Grid g(80, 25);
  MessageBoxView box("first line\r\n\r\n   indented\r\nlast", plat::kOkOnly, "ADVICE");
  box.Draw(g, plat::Desktop::Initial());
  look::Rect f = box.Frame(80, 25);
  EXPECT_EQ(f.height, 9);
  EXPECT_EQ(g.RowText(f.row).find("ADVICE") != std::string::npos, true);
  int textCol = f.col + 2;
  auto at = [&](int row, size_t n) { return testing_support::CellsAt(g, row, textCol, n); };
  EXPECT_EQ(at(f.row + 2, 10), "first line");
  EXPECT_EQ(at(f.row + 3, 10), "          ");
  EXPECT_EQ(at(f.row + 4, 11), "   indented");
  EXPECT_EQ(at(f.row + 5, 4), "last");
  EXPECT_NE(g.RowText(f.row + 7).find("[ OK ]"), std::string::npos);
}

TEST(MessageBox, HelpTextKeepsItsColumns) {
  const char* text =
      "To Set...                      Action\r\n"
      "Library Paths        Click blue 'Browse' button.";
  look::Grid g(80, 25);
  MessageBoxView box(text, plat::kOkOnly, "Orvalent Help");
  box.Draw(g, plat::Desktop::Initial());
  look::Rect f = box.Frame(80, 25);
  EXPECT_EQ(g.At(f.row + 2, f.col + 2 + 31).ch, U'A');
  EXPECT_EQ(g.At(f.row + 3, f.col + 2 + 21).ch, U'C');
}

TEST(MessageBox, KeysAndClicksGiveTheResults) {
  struct Case { int style; Input in; int result; };
  MessageBoxView probe("Overwrite?", plat::kOkCancelDefaultCancel, "WARNING");
  look::Rect f = probe.Frame(80, 25);
  int buttons = f.row + f.height - 2;
  std::string row;
  {
    look::Grid g(80, 25);
    probe.Draw(g, plat::Desktop::Initial());
    row = g.RowText(buttons);
  }
  // Cells, not bytes: the row starts with plain blanks before the box.
  auto colOf = [&](const std::string& s) {
    return static_cast<int>(look::ShownChars(row.substr(0, row.find(s))).size()) + 2;
  };
  const Case cases[] = {
      {plat::kOkCancelDefaultCancel, Input::Press(Key::Enter), plat::kResultCancel},
      {plat::kOkCancelDefaultCancel, Input::Press(Key::Escape), plat::kResultCancel},
      {plat::kOkCancelDefaultCancel, Input::Typed(" "), plat::kResultCancel},
      {plat::kOkCancelDefaultCancel, Input::At(look::Mouse::Press, buttons, colOf("[ OK ]")), plat::kResultOk},
      {plat::kOkCancelDefaultCancel, Input::At(look::Mouse::Press, buttons, colOf("[ Cancel ]")), plat::kResultCancel},
      {plat::kOkOnly, Input::Press(Key::Enter), plat::kResultOk},
      {plat::kOkOnly, Input::Press(Key::Escape), plat::kResultOk},
  };
  for (const Case& c : cases) {
    MessageBoxView box("Overwrite?", c.style, "WARNING");
    EXPECT_EQ(box.Handle(c.in, 80, 25), c.result) << c.style;
  }
  MessageBoxView box("Overwrite?", plat::kOkCancelDefaultCancel, "WARNING");
  EXPECT_EQ(box.FocusedButton(), 1);
  EXPECT_EQ(box.Handle(Input::Press(Key::Tab), 80, 25), std::nullopt);
  EXPECT_EQ(box.Handle(Input::Press(Key::Enter), 80, 25), plat::kResultOk);
  EXPECT_EQ(box.Handle(Input::At(look::Mouse::Press, 0, 0), 80, 25), std::nullopt);
  EXPECT_EQ(box.Handle(Input::Typed("x"), 80, 25), std::nullopt);
}

TEST(MessageBox, BoxLargerThanTheScreenIsClippedNotCrashed) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(120, 'x') + "\r\n";
  look::Grid g(20, 5);
  MessageBoxView box(text, plat::kOkOnly, "WARNING");
  box.Draw(g, plat::Desktop::Initial());
  EXPECT_EQ(box.Frame(20, 5).row, 0);
}

}  // namespace
