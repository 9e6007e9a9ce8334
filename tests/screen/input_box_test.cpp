/*
 * Sends keys, text, pastes and clicks straight to an input box and checks its drawing, its result
 * and the text it hands back. Handle gives a false value while the box stays open and the button's
 * result once it is answered; Typed then holds the field's text. The 80 and 25 passed with the
 * input are the screen size, which must match the one given to Frame for a click to land on the
 * right cell.
 */
#include <gtest/gtest.h>

#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "platform/headless/headless_frontend.h"
#include "platform/screen/message_box.h"
#include "support/box_click.h"
#include "support/grid_cells.h"

namespace {

using look::Input;
using look::Key;
using look::Mouse;
using look::MessageBoxView;

// Sends one byte per input, so it suits ASCII text only; a character of several bytes has to go in
// a single Typed. The box must stay open after each.
void TypeText(MessageBoxView& box, const std::string& s) {
  for (char c : s) EXPECT_FALSE(box.Handle(Input::Typed(std::string(1, c)), 80, 25));
}

TEST(InputBox, PromptFieldAndButtonsWithTheCaretInTheField) {
  look::Grid g(80, 25);
  MessageBoxView box = MessageBoxView::InputBox("New Name: ", "File Name");
  TypeText(box, "scene2.pov");
  box.Draw(g, plat::Desktop::Initial());
  look::Rect f = box.Frame(80, 25);
  EXPECT_EQ(f.height, 8);
  EXPECT_EQ(f.width, 44);
  EXPECT_NE(g.RowText(f.row).find(" File Name "), std::string::npos);
  EXPECT_EQ(g.RowText(f.row + 2).substr(f.col + 2 + 2, 10), "New Name: ") << "the border takes 3 bytes for its one cell";
  // The field is read one cell past the ten characters typed, to show that nothing follows them
  // where the caret stands.
  EXPECT_EQ(testing_support::CellsAt(g, f.row + 4, f.col + 2, 11), "scene2.pov ");
  EXPECT_EQ(g.At(f.row + 4, f.col + 2).back, 15);
  EXPECT_NE(g.RowText(f.row + 6).find("[ OK ]  [ Cancel ]"), std::string::npos);
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(g.cursor.row, f.row + 4);
  EXPECT_EQ(g.cursor.col, f.col + 2 + 10);
}

// Ctrl+Z and Ctrl+Y reach a box only where the form under it keeps them
// from the terminal (the editor): there they do nothing.
TEST(InputBox, CtrlZAndCtrlYChangeNothing) {
  MessageBoxView box = MessageBoxView::InputBox("Find: ", "Find");
  TypeText(box, "sph");
  EXPECT_FALSE(box.Handle(Input::Press(Key::Suspend), 80, 25));
  EXPECT_FALSE(box.Handle(Input::Press(Key::Redo), 80, 25));
  EXPECT_EQ(box.Handle(Input::Press(Key::Enter), 80, 25), plat::kResultOk);
  EXPECT_EQ(box.Typed(), "sph");
}

TEST(InputBox, EnterTakesTheTextEscapeAndCancelDoNot) {
  MessageBoxView typed = MessageBoxView::InputBox("New Name: ", "File Name");
  TypeText(typed, "ab");
  EXPECT_FALSE(typed.Handle(Input::Press(Key::Left), 80, 25));
  // Left put the caret between a and b, so this makes "aéb"; End and Backspace then remove the b.
  EXPECT_FALSE(typed.Handle(Input::Typed("é"), 80, 25));
  EXPECT_FALSE(typed.Handle(Input::Press(Key::End), 80, 25));
  EXPECT_FALSE(typed.Handle(Input::Press(Key::Backspace), 80, 25));
  EXPECT_EQ(typed.Handle(Input::Press(Key::Enter), 80, 25), plat::kResultOk);
  EXPECT_EQ(typed.Typed(), "aé");

  MessageBoxView escaped = MessageBoxView::InputBox("New Name: ", "File Name");
  TypeText(escaped, "x");
  EXPECT_EQ(escaped.Handle(Input::Press(Key::Escape), 80, 25), plat::kResultCancel);

  MessageBoxView tabbed = MessageBoxView::InputBox("New Name: ", "File Name");
  tabbed.Handle(Input::Press(Key::Tab), 80, 25);
  tabbed.Handle(Input::Press(Key::Tab), 80, 25);
  // The focus starts in the field: the first Tab moves it to OK, button 0, the second to Cancel,
  // button 1. There a space presses the button instead of being typed.
  EXPECT_EQ(tabbed.FocusedButton(), 1);
  EXPECT_EQ(tabbed.Handle(Input::Typed(" "), 80, 25), plat::kResultCancel);

  MessageBoxView clicked = MessageBoxView::InputBox("New Name: ", "File Name");
  look::Rect f = clicked.Frame(80, 25);
  // The row "[ OK ]  [ Cancel ]" is 6 + 2 + 10 = 18 cells. In a box 44 wide it starts 13 cells in,
  // and one more steps past the bracket.
  int ok = f.col + (f.width - 18) / 2 + 1;  // inside "[ OK ]", the buttons' row centred
  EXPECT_EQ(testing_support::ClickBox(clicked, f.row + 6, ok), plat::kResultOk);
}

}  // namespace

namespace {

// As much as a box holds goes into the field in one go; more is refused
// whole in a WARNING box over the input box, which stays as it was.
TEST(InputBox, APasteGoesIntoTheFieldWholeOrIsRefusedWhole) {
  headless::HeadlessFrontend ui;
  MessageBoxView box = MessageBoxView::InputBox("New Name: ", "File Name");
  // Exactly the limit in bytes, so the first paste still fits and a single further byte is too
  // much. The different ending lets the drawing show that the field has scrolled to its last
  // characters.
  const std::string full = std::string(plat::kTextLimit - 3, 'x') + "end";
  EXPECT_FALSE(box.Handle(Input::Pasted(full), 80, 25));
  look::Grid g(80, 25);
  box.Draw(g, plat::Desktop::Initial());
  EXPECT_EQ(g.CellsText(g.cursor.row, g.cursor.col - 6, 7), "xxxend ");
  // The answer has to be ready before the paste, because the warning is opened and answered inside
  // that Handle call.
  ui.Answer(plat::kResultOk);
  EXPECT_FALSE(box.Handle(Input::Pasted("z"), 80, 25));
  // Comparing the whole list also proves that the first paste, at the limit, raised no box.
  EXPECT_EQ(ui.boxes, (std::vector<headless::BoxRecord>{
                          {"The text would be longer than 65535 bytes:\r\nnothing was pasted.", 0, "WARNING", true}}));
  EXPECT_EQ(box.Handle(Input::Press(Key::Enter), 80, 25), plat::kResultOk);
  EXPECT_EQ(box.Typed(), full);
}

}  // namespace
