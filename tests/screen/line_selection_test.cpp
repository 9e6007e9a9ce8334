/*
 * Drives selection in one-line fields by keys and checks the text, the selection's bounds and the
 * drawn cells that result. One table of key sequences serves several fields: the fixture replays
 * it through the running program on a text box and two combos, and another test feeds it straight
 * to an input box. The drawing tests select the same word each time and then read colours and
 * standout from a grid, cell by cell. Keys sent through the program go to the focused field, so
 * the focus has to be set before the text is typed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/screen/geometry.h"
#include "platform/screen/input.h"
#include "platform/screen/message_box.h"
#include "support/grid_cells.h"
#include "support/work_files_fixture.h"

namespace {

using look::Input;
using look::Key;
using look::MessageBoxView;
using testing_support::CellRun;
using testing_support::ExpectCells;
using testing_support::WorkFilesTest;

Input K(Key k) { return Input::Press(k); }
Input Shift(Key k) { return Input::Press(k, true); }
Input T(const char* s) { return Input::Typed(s); }
std::vector<Input> Times(int n, const Input& in) { return std::vector<Input>(static_cast<size_t>(n), in); }
// The first list is taken by value, so the inputs are appended to a private copy and calls can be
// nested, as the case of the plain Right does.
std::vector<Input> Then(std::vector<Input> a, const std::vector<Input>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each case starts from "Click Arrow" typed into an empty field, the caret
// at its end. A selection of length 0 is none: its start is the caret.
struct SelectionCase {
  const char* what;
  std::vector<Input> keys;
  const char* text;
  // Both count bytes, not characters: the two-byte character selected after "Click Arrow" gives
  // start 11 and length 2.
  size_t selStart, selLength;
};

const std::vector<SelectionCase>& SelectionCases() {
  // The numbers follow from a caret that starts at 11. Six Lefts bring it to 5, before the blank,
  // so Shift+Home and Delete leave " Arrow"; with Shift+End after Shift+Home the anchor stays at 5
  // and the selection runs to 11, length 6. A plain arrow drops the selection without a further
  // step: after five Shift+Rights from 0, Right leaves the caret at 5 and "!" takes it to 6; after
  // five Shift+Lefts from 11, Left leaves it at 6 and "_" takes it to 7.
  static const std::vector<SelectionCase> cases = {
      {"Shift+Home selects to the start, and typing replaces the selection",
       {Shift(Key::Home), T("V"), T("G"), T("A")}, "VGA", 3, 0},
      {"Shift+Left selects back, and Backspace removes the selection",
       {Shift(Key::Left), Shift(Key::Left), K(Key::Backspace)}, "Click Arr", 9, 0},
      {"Shift+Right gives back what Shift+Left selected",
       {Shift(Key::Left), Shift(Key::Left), Shift(Key::Right)}, "Click Arrow", 10, 1},
      {"Shift+End from Home selects all, and Delete removes it",
       {K(Key::Home), Shift(Key::End), K(Key::Delete)}, "", 0, 0},
      {"Ctrl-A selects the whole field wherever the caret is",
       {K(Key::Home), K(Key::Right), K(Key::SelectAll)}, "Click Arrow", 0, 11},
      {"Ctrl-A, then typing replaces the whole field", {K(Key::SelectAll), T("x")}, "x", 1, 0},
      {"Shift+Home from the middle selects only what lies before the caret",
       Then(Times(6, K(Key::Left)), {Shift(Key::Home), K(Key::Delete)}), " Arrow", 0, 0},
      {"Shift past the anchor selects on its other side",
       Then(Times(6, K(Key::Left)), {Shift(Key::Home), Shift(Key::End)}), "Click Arrow", 5, 6},
      {"a plain Right ends the selection at its right edge",
       Then(Then({K(Key::Home)}, Times(5, Shift(Key::Right))), {K(Key::Right), T("!")}), "Click! Arrow", 6, 0},
      {"a plain Left ends the selection at its left edge",
       Then(Times(5, Shift(Key::Left)), {K(Key::Left), T("_")}), "Click _Arrow", 7, 0},
      {"Shift+Left selects a UTF-8 character whole", {T("\xc3\xa9"), Shift(Key::Left)},
       "Click Arrow\xc3\xa9", 11, 2},
      {"a paste replaces the selection", {Shift(Key::Home), Input::Pasted("Hercules")}, "Hercules", 8, 0},
      {"Shift+Left at the start selects nothing", {K(Key::Home), Shift(Key::Left), T("x")},
       "xClick Arrow", 1, 0},
      {"a plain End drops the selection", {Shift(Key::Home), K(Key::End), T("!")},
       "Click Arrow!", 12, 0},
  };
  return cases;
}

class LineSelection : public WorkFilesTest {
 protected:
  // Runs every case on a control's field, emptied and focused first.
  void RunCases(plat::Control& field) {
    for (const SelectionCase& c : SelectionCases()) {
      SCOPED_TRACE(field.name() + ": " + c.what);
      // One control serves all the cases, so what the last case left in it has to go before the
      // starting text is typed.
      field.SetText("");
      field.form().SetFocus(field);
      TypeKeys("Click Arrow");
      for (const Input& in : c.keys) ui.Send(in);
      EXPECT_EQ(field.Text(), c.text);
      EXPECT_EQ(field.Line().SelStart(), c.selStart);
      EXPECT_EQ(field.Line().SelLength(), c.selLength);
    }
  }
  // The field drawn after "Click Arrow" and Shift+Left five times: "Arrow"
  // selected, white on blue and standing out; what is before it as it was.
  void ExpectArrowSelected(const look::Grid& g, int row, int col, int fore, int back) {
    ExpectCells(g, CellRun{row, col, "Click ", fore, back});
    ExpectCells(g, CellRun{row, col + 6, "Arrow", 15, 1});
    // Comparing two truth values checks both directions at once: cells 6 to 10 must be reversed,
    // and cells 0 to 5 must not be.
    for (int k = 0; k < 11; ++k) EXPECT_EQ(g.At(row, col + k).standout == look::Cell::Reversed, k >= 6) << "cell " << k;
    EXPECT_EQ(g.At(row, col + 11).back, back) << "the caret's cell after the selection";
  }
  void SelectArrow(plat::Control& field) {
    field.SetText("");
    field.form().SetFocus(field);
    TypeKeys("Click Arrow");
    // Five steps back from 11 leave the caret at 6, the left end of the selection, and the anchor
    // at 11.
    for (int k = 0; k < 5; ++k) ui.Send(Shift(Key::Left));
  }
};

TEST_F(LineSelection, KeysSelectAndReplaceInATextBoxAndBothKindsOfCombo) {
  StartPanel();
  RunCases(Ray1("Incl_Txt"));
  RunCases(Ray1("Dis_Cmb"));
  ImageDirectory({"A.POV"});
  Browse();
  RunCases(Filepath("File_Cmb"));
}

TEST_F(LineSelection, KeysSelectAndReplaceInTheInputBoxsField) {
  for (const SelectionCase& c : SelectionCases()) {
    SCOPED_TRACE(c.what);
    MessageBoxView box = MessageBoxView::InputBox("New Name: ", "File Name");
    for (char ch : std::string("Click Arrow")) box.Handle(Input::Typed(std::string(1, ch)), 80, 25);
    // Handle gives a result only when the box is answered, so a key that selects or edits must
    // give none. A new box for each case takes the place of emptying the field.
    for (const Input& in : c.keys) EXPECT_FALSE(box.Handle(in, 80, 25));
    EXPECT_EQ(box.Typed(), c.text);
  }
}

// The selection is the user's: a procedure reads where it begins through
// SelStart, and setting SelStart puts the caret there and drops it.
TEST_F(LineSelection, ATextBoxsSelStartIsWhereItsSelectionBegins) {
  StartPanel();
  plat::Control& incl = Ray1("Incl_Txt");
  panel::Ray1().SetFocus(incl);
  TypeKeys("/usr/include");
  ui.Send(K(Key::Home));
  for (int k = 0; k < 4; ++k) ui.Send(Shift(Key::Right));
  // The anchor stays at 0 while the caret moves to 4, which tells SelStart apart from the caret.
  EXPECT_EQ(incl.SelStart(), 0u);
  EXPECT_EQ(incl.Caret(), 4u);
  incl.SetSelStart(2);
  EXPECT_EQ(incl.Caret(), 2u);
  EXPECT_EQ(incl.Line().SelLength(), 0u);
  // The length can be read from the line, as above, but it is no property of the control: asking
  // the control for it throws.
  EXPECT_THROW(incl.SelLength(), plat::NoSuchProperty);
}

// The example of the complaint: "Click Arrow" replaced at once, not by
// eleven deletes; the typed text names an item, which is then chosen.
TEST_F(LineSelection, TypingOverAComboSelectionThatNamesAnItemChoosesIt) {
  StartPanel();
  plat::Control& dis = Ray1("Dis_Cmb");
  panel::Ray1().SetFocus(dis);
  // The caret has to stand at the end first, or Shift+Home would leave the text after it
  // unselected.
  ui.Send(K(Key::End));
  ui.Send(Shift(Key::Home));
  TypeKeys("2 MVGA 360x480");
  EXPECT_EQ(dis.Text(), "2 MVGA 360x480");
  EXPECT_EQ(dis.ListIndex(), 2);
  ui.Send(K(Key::SelectAll));
  TypeKeys("2 MVGA");
  EXPECT_EQ(dis.Text(), "2 MVGA");
  // "2 MVGA" is only the beginning of the item chosen before, so the index goes back to -1.
  EXPECT_EQ(dis.ListIndex(), -1);
}

TEST_F(LineSelection, TheSelectionIsDrawnWhiteOnBlueAndStandsOutInEveryField) {
  StartPanel();
  struct Field {
    const char* name;
    int fore, back;
  };
  // The unselected part keeps its field's own colours: 0 on 7 in the text box, 0 on 15 in the
  // combo.
  for (const Field& f : {Field{"Incl_Txt", 0, 7}, Field{"Dis_Cmb", 0, 15}}) {
    SCOPED_TRACE(f.name);
    SelectArrow(Ray1(f.name));
    look::Rect r = look::EditRect(Ray1(f.name));
    ExpectArrowSelected(ui.Draw(), r.row, r.col, f.fore, f.back);
  }
  ImageDirectory({"A.POV"});
  Browse();
  SelectArrow(Filepath("File_Cmb"));
  look::Rect r = look::EditRect(Filepath("File_Cmb"));
  ExpectArrowSelected(ui.Draw(), r.row, r.col, 0, 15);

  // The input box is drawn alone on a grid of its own. Its field is found from the frame: four
  // rows below the top border and two columns in.
  look::Grid g(80, 25);
  MessageBoxView box = MessageBoxView::InputBox("New Name: ", "File Name");
  for (char ch : std::string("Click Arrow")) box.Handle(Input::Typed(std::string(1, ch)), 80, 25);
  for (int k = 0; k < 5; ++k) box.Handle(Shift(Key::Left), 80, 25);
  box.Draw(g, plat::Desktop::Initial());
  look::Rect frame = box.Frame(80, 25);
  ExpectArrowSelected(g, frame.row + 4, frame.col + 2, 0, 15);
}

// Only the field with the focus shows its selection; coming back to it,
// the selection is there again and typing replaces it.
TEST_F(LineSelection, TheSelectionShowsWhileItsFieldHasTheFocusAndIsKeptMeanwhile) {
  StartPanel();
  plat::Control& dis = Ray1("Dis_Cmb");
  SelectArrow(dis);
  look::Rect r = look::EditRect(dis);
  ui.Send(K(Key::Tab));
  look::Grid away = ui.Draw();
  ExpectCells(away, CellRun{r.row, r.col, "Click Arrow", 0, 15});
  // Here standout is taken as a truth value, so a cell that stands out in some way other than
  // Reversed fails too.
  for (int k = 0; k < 11; ++k) EXPECT_FALSE(away.At(r.row, r.col + k).standout) << "cell " << k;
  ui.Send(K(Key::BackTab));
  ExpectArrowSelected(ui.Draw(), r.row, r.col, 0, 15);
  // Anchor and caret outlived the change of focus, so the three letters replace "Arrow" alone and
  // "Click " stays.
  TypeKeys("Box");
  EXPECT_EQ(dis.Text(), "Click Box");
}

// Incl_Txt shows 16 cells: of 20 selected characters the view shows the
// last 15 and the caret's cell after them.
TEST_F(LineSelection, ASelectionWiderThanTheFieldIsDrawnFromTheFirstShownCharacter) {
  StartPanel();
  plat::Control& incl = Ray1("Incl_Txt");
  panel::Ray1().SetFocus(incl);
  TypeKeys("abcdefghijklmnopqrst");
  ui.Send(K(Key::Home));
  ui.Send(Shift(Key::End));
  look::Rect r = look::EditRect(incl);
  look::Grid g = ui.Draw();
  // One of the 16 cells goes to the caret, which leaves 15 for 20 characters: the first five, a to
  // e, are out of view on the left.
  ExpectCells(g, CellRun{r.row, r.col, "fghijklmnopqrst", 15, 1});
  for (int k = 0; k < 15; ++k) EXPECT_TRUE(g.At(r.row, r.col + k).standout) << "cell " << k;
  EXPECT_FALSE(g.At(r.row, r.col + 15).standout);
  EXPECT_EQ(g.At(r.row, r.col + 15).back, 7);
}

}  // namespace
