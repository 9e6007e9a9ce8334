/*
 * Draws message boxes on a character grid and checks their layout and the results that keys and
 * clicks give. Button positions are mostly read back from the drawn row, so a click lands on what
 * is shown there and not on a column worked out by hand. Frame and Handle take the screen size,
 * which has to match the grid's for those positions to hold. Handle gives nullopt while the box
 * has no answer yet and a result once it has one. A box keeps its focus and its pressed button
 * between calls, so the tables of inputs build a new box for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/frontend.h"
#include "platform/screen/message_box.h"
#include "support/box_click.h"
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
  // Four text lines and five other rows: the border with the title, a spacing row, and below the
  // text another spacing row, the buttons and the lower border. Hence text starts at f.row + 2 and
  // the buttons stand at f.row + f.height - 2, here f.row + 7.
  EXPECT_EQ(f.height, 9);
  EXPECT_EQ(g.RowText(f.row).find("ADVICE") != std::string::npos, true);
  int textCol = f.col + 2;
  auto at = [&](int row, size_t n) { return testing_support::CellsAt(g, row, textCol, n); };
  EXPECT_EQ(at(f.row + 2, 10), "first line");
  // The empty line between two line ends keeps a row of its own; dropping it would move the lines
  // below up by one.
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
  // "To Set..." and its blanks fill 31 cells, "Library Paths" and its blanks 21. The second column
  // holds only if runs of blanks inside a line are kept as they are.
  EXPECT_EQ(g.At(f.row + 2, f.col + 2 + 31).ch, U'A');
  EXPECT_EQ(g.At(f.row + 3, f.col + 2 + 21).ch, U'C');
}

TEST(MessageBox, KeysAndClicksGiveTheResults) {
  struct Case { int style; Input in; int result; };
  // Serves only to find the buttons. Each case that clicks has the same text, style and title, so
  // its box is laid out alike; a click in another style needs a probe of that style.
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
    // The 2 steps over "[ " onto the first letter of the label. The label must be in the row:
    // otherwise find gives npos and the whole row is counted.
    return static_cast<int>(look::ShownChars(row.substr(0, row.find(s))).size()) + 2;
  };
  const Case cases[] = {
      {plat::kOkCancelDefaultCancel, Input::Press(Key::Enter), plat::kResultCancel},
      {plat::kOkCancelDefaultCancel, Input::Press(Key::Escape), plat::kResultCancel},
      {plat::kOkCancelDefaultCancel, Input::Typed(" "), plat::kResultCancel},
      {plat::kOkCancelDefaultCancel, Input::At(look::Mouse::Press, buttons, colOf("[ OK ]")), plat::kResultOk},
      {plat::kOkCancelDefaultCancel, Input::At(look::Mouse::Press, buttons, colOf("[ Cancel ]")), plat::kResultCancel},
      {plat::kOkCancel, Input::Press(Key::Enter), plat::kResultOk},
      {plat::kOkCancel, Input::Typed(" "), plat::kResultOk},
      {plat::kOkCancel, Input::Press(Key::Escape), plat::kResultCancel},
      {plat::kOkOnly, Input::Press(Key::Enter), plat::kResultOk},
      {plat::kOkOnly, Input::Press(Key::Escape), plat::kResultOk},
  };
  for (const Case& c : cases) {
    MessageBoxView box("Overwrite?", c.style, "WARNING");
    // Answer and not Handle, because a press alone gives no result, as the checks on the moved box
    // below show.
    EXPECT_EQ(testing_support::Answer(box, c.in), c.result) << c.style;
  }
  MessageBoxView box("Overwrite?", plat::kOkCancelDefaultCancel, "WARNING");
  // Buttons count from 0 at the left, so Cancel is 1. Tab from this last button wraps round to OK,
  // which Enter then takes.
  EXPECT_EQ(box.FocusedButton(), 1);
  EXPECT_EQ(box.Handle(Input::Press(Key::Tab), 80, 25), std::nullopt);
  EXPECT_EQ(box.Handle(Input::Press(Key::Enter), 80, 25), plat::kResultOk);
  EXPECT_EQ(box.Handle(Input::At(look::Mouse::Press, 0, 0), 80, 25), std::nullopt);
  EXPECT_EQ(box.Handle(Input::Typed("x"), 80, 25), std::nullopt);

  // A button acts when released over where it was pressed, as in every toolkit.
  MessageBoxView moved("Overwrite?", plat::kOkCancelDefaultCancel, "WARNING");
  auto at = [&](look::Mouse m, const char* button) { return Input::At(m, buttons, colOf(button)); };
  EXPECT_EQ(moved.Handle(at(look::Mouse::Press, "[ OK ]"), 80, 25), std::nullopt) << "a press alone";
  EXPECT_EQ(moved.FocusedButton(), 0) << "the pressed button has the focus";
  EXPECT_EQ(moved.Handle(at(look::Mouse::Release, "[ Cancel ]"), 80, 25), std::nullopt) << "released over Cancel";
  // Depends on the release before it: letting go over Cancel has already ended the press on OK, so
  // this one finds nothing to complete.
  EXPECT_EQ(moved.Handle(at(look::Mouse::Release, "[ OK ]"), 80, 25), std::nullopt) << "a release with no press";
  EXPECT_EQ(testing_support::ClickBox(moved, buttons, colOf("[ Cancel ]")), plat::kResultCancel);
}

// Yes, No and Cancel in a row, Yes the default; Esc is Cancel.
TEST(MessageBox, YesNoCancelOffersThreeAnswers) {
  look::Grid g(80, 25);
  MessageBoxView box("Replace this one?", plat::kYesNoCancel, "Replace");
  box.Draw(g, plat::Desktop::Initial());
  look::Rect f = box.Frame(80, 25);
  int buttons = f.row + f.height - 2;
  std::string row = g.RowText(buttons);
  size_t yes = row.find("[ Yes ]  [ No ]  [ Cancel ]");
  ASSERT_NE(yes, std::string::npos) << row;
  int yesCol = static_cast<int>(look::ShownChars(row.substr(0, yes)).size());
  testing_support::ExpectCells(g, {buttons, yesCol, "[ Yes ]", 15, 1});
  // "[ Yes ]" is 7 cells and the gap 2, so No starts at 9; "[ No ]" is 6 and the gap 2, so Cancel
  // starts at 17. The clicks at 11 and 19 below fall on the first letters of No and Cancel.
  testing_support::ExpectCells(g, {buttons, yesCol + 9, "[ No ]", 0, 3});
  struct Case { Input in; int result; };
  const Case cases[] = {
      {Input::Press(Key::Enter), plat::kResultYes},
      {Input::Press(Key::Escape), plat::kResultCancel},
      {Input::At(look::Mouse::Press, buttons, yesCol + 11), plat::kResultNo},
      {Input::At(look::Mouse::Press, buttons, yesCol + 19), plat::kResultCancel},
  };
  for (const Case& c : cases) {
    MessageBoxView fresh("Replace this one?", plat::kYesNoCancel, "Replace");
    EXPECT_EQ(testing_support::Answer(fresh, c.in), c.result) << c.result;
  }
  // This box has only been drawn so far, so its focus is still on Yes and one Tab reaches No.
  EXPECT_EQ(box.Handle(Input::Press(Key::Tab), 80, 25), std::nullopt);
  EXPECT_EQ(box.Handle(Input::Press(Key::Enter), 80, 25), plat::kResultNo) << "Tab moves to No";
}

// Where the box's OK stands on a screen of that size, read off the drawing.
look::Rect OkButton(const MessageBoxView& box, const look::Grid& g) {
  look::Rect f = box.Frame(g.Cols(), g.Rows());
  int row = f.row + f.height - 2;
  // The bound keeps all six cells of the label inside the frame.
  for (int col = f.col; col + 6 <= f.col + f.width; ++col)
    if (testing_support::CellsAt(g, row, col, 6) == "[ OK ]") return {row, col, 1, 6};
  // Callers recognise a button that was not found by a width other than 6.
  return {};
}

TEST(MessageBox, TextTooLargeForTheScreenIsFittedInsideIt) {
  // 200 characters, far over the 76 cells that an 80-column screen leaves for text after two
  // columns on each side. A cut word keeps 73 characters and gets three dots, 76 in all.
  const std::string path = "/" + std::string(199, 'd');
  std::string many;
  for (int k = 1; k <= 30; ++k) many += (k > 1 ? "\r\n" : "") + ("line " + std::to_string(k));
  std::string utf8Name, utf8Shown;
  for (int k = 0; k < 90; ++k) utf8Name += "é";
  // Counted in characters: 73 of these take 146 bytes, so a cut made by bytes would come out
  // shorter or split one.
  for (int k = 0; k < 73; ++k) utf8Shown += "é";
  utf8Shown += "...";
  std::vector<std::string> manyShown, twentyShown;
  std::string twenty;
  for (int k = 1; k <= 20; ++k) {
    twentyShown.push_back("line " + std::to_string(k));
    twenty += (k > 1 ? "\r\n" : "") + twentyShown.back();
  }
  // 25 rows less the five around the text leave 20. With 30 lines, the first 19 are shown and the
  // dots take the twentieth row.
  manyShown.assign(twentyShown.begin(), twentyShown.end() - 1);
  manyShown.push_back("...");
  struct Case {
    const char* what;
    std::string text, title;
    std::vector<std::string> shown;
    std::string titleShown;
    bool whole = true;  // every line of the text is shown
  };
  const Case cases[] = {
      {"a long line breaks at blanks",
       "The image directory named in POVRAY.DEF is not there any more, so no scene can be listed in "
       "the work files form until Browse under the library paths sets it again.",
       "ADVICE",
       {"The image directory named in POVRAY.DEF is not there any more, so no scene",
        "can be listed in the work files form until Browse under the library paths",
        "sets it again."},
       "ADVICE"},
      {"a word wider than the box is cut with dots",
       "Cannot list the image directory " + path + ": No such file or directory",
       "WARNING",
       {"Cannot list the image directory", path.substr(0, 73) + "...", "No such file or directory"},
       "WARNING"},
      {"a UTF-8 word is cut between its characters", "Cannot open " + utf8Name, "WARNING",
       {"Cannot open", utf8Shown}, "WARNING"},
      {"a line as wide as the screen allows stays whole",
       std::string(76, 'w') + "\r\n  indented", "ADVICE", {std::string(76, 'w'), "  indented"}, "ADVICE"},
      {"more lines than fit end in dots", many, "ADVICE", manyShown, "ADVICE", false},
      {"as many lines as fit are all shown", twenty, "ADVICE", twentyShown, "ADVICE"},
      {"a long title is cut with dots", "short", std::string(100, 'T'), {"short"},
       std::string(71, 'T') + "..."},
  };
  for (const Case& c : cases) {
    look::Grid g(80, 25);
    MessageBoxView box(c.text, plat::kOkOnly, c.title);
    box.Draw(g, plat::Desktop::Initial());
    look::Rect f = box.Frame(80, 25);
    EXPECT_TRUE(f.row >= 0 && f.col >= 0 && f.row + f.height <= 25 && f.col + f.width <= 80) << c.what;
    for (size_t k = 0; k < c.shown.size(); ++k) {
      int row = f.row + 2 + static_cast<int>(k);
      size_t cells = static_cast<size_t>(look::CellsOf(c.shown[k]));
      // One cell more than the expected text is read and must be blank, which catches a line that
      // runs on past its break or its dots.
      EXPECT_EQ(testing_support::CellsAt(g, row, f.col + 2, cells + 1), c.shown[k] + " ")
          << c.what << ", line " << k;
    }
    EXPECT_EQ(f.height, static_cast<int>(c.shown.size()) + 5) << c.what;
    // A word or title cut with dots still counts as shown. Only lines left out make this false, as
    // with the 30-line text.
    EXPECT_EQ(box.ShowsAll(80, 25), c.whole) << c.what;
    EXPECT_NE(g.RowText(f.row).find(" " + c.titleShown + " "), std::string::npos) << c.what;
    look::Rect ok = OkButton(box, g);
    // Stops the whole test, later cases included, since the click below needs a real position.
    ASSERT_EQ(ok.width, 6) << c.what << ": OK is not on the screen";
    EXPECT_EQ(testing_support::ClickBox(box, ok.row, ok.col + 2), plat::kResultOk) << c.what;
    // Lines are those of the text given, not the rows on screen: the sentence broken over three
    // rows counts as 1, the cut text as 30.
    EXPECT_EQ(box.Lines().size(), static_cast<size_t>(std::count(c.text.begin(), c.text.end(), '\n') + 1))
        << c.what << ": the box keeps its whole text";
  }
}

TEST(MessageBox, AResizeFitsTheBoxAnew) {
  const std::string line = "This sentence is a hundred characters long, which a wide terminal shows on "
                           "one line of its box.";
  // 95 cells: one line at 120 columns, but over the 76 that 80 columns allow. The first row then
  // ends after "on" at 74 cells, as "one" would need 78.
  MessageBoxView box(line, plat::kOkOnly, "ADVICE");
  look::Grid wide(120, 40);
  box.Draw(wide, plat::Desktop::Initial());
  look::Rect f = box.Frame(120, 40);
  EXPECT_EQ(testing_support::CellsAt(wide, f.row + 2, f.col + 2, line.size()), line);
  look::Rect wideOk = OkButton(box, wide);

  look::Grid narrow(80, 25);
  box.Draw(narrow, plat::Desktop::Initial());
  f = box.Frame(80, 25);
  // Equal margins left and right, so the box is centred.
  EXPECT_EQ(f.width, 80 - 2 * f.col);
  EXPECT_LE(f.col + f.width, 80);
  EXPECT_EQ(testing_support::CellsAt(narrow, f.row + 2, f.col + 2, 75),
            "This sentence is a hundred characters long, which a wide terminal shows on ");
  EXPECT_EQ(testing_support::CellsAt(narrow, f.row + 3, f.col + 2, 21), "one line of its box. ");
  look::Rect ok = OkButton(box, narrow);
  ASSERT_EQ(ok.width, 6);
  EXPECT_NE(ok.row, wideOk.row);
  // The box must answer by its present layout; a button position kept from the wide drawing would
  // give OK here.
  EXPECT_EQ(testing_support::ClickBox(box, wideOk.row, wideOk.col + 2), std::nullopt)
      << "where OK stood before the resize";
  EXPECT_EQ(testing_support::ClickBox(box, ok.row, ok.col + 2), plat::kResultOk);
}

TEST(MessageBox, BoxLargerThanTheScreenIsClippedNotCrashed) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(120, 'x') + "\r\n";
  look::Grid g(20, 5);
  MessageBoxView box(text, plat::kOkOnly, "WARNING");
  box.Draw(g, plat::Desktop::Initial());
  // Neither the 120-cell lines nor the 40 rows fit on 20 by 5. The frame's top stays at row 0
  // instead of going negative as centring would make it, and Draw has to return with such a frame.
  EXPECT_EQ(box.Frame(20, 5).row, 0);
}

}  // namespace
