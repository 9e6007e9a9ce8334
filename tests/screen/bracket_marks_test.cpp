/*
 * Opens texts in the editor, sets the caret and reads the drawn grid back to see which brackets
 * are marked, then follows the jump from a bracket to its mate. Expected marks are strings of
 * letters that ExpectMarks holds against a row's cells. A caret is an offset into the whole text,
 * where a line end counts as two characters, while marks are counted from the start of their own
 * row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/grid_cells.h"

namespace {

using look::Depth;
using look::Grid;
using look::Key;
using testing_support::EditorTest;

// Text1's text starts at screen row 8, column 2, on the editor's brown.
constexpr int kTextRow = 8, kTextCol = 2, kBrown = 6;

// A row's marks as letters, one per cell: 'm' a bracket with its mate
// (black on cyan), 'u' one without (white on red), '.' neither.
void ExpectMarks(const Grid& g, int row, const std::string& marks, const std::string& what) {
  // Only as many cells as the string has letters are compared, so a row's tail is checked only
  // where dots are written for it. A dot checks the ground alone.
  for (size_t k = 0; k < marks.size(); ++k) {
    const look::Cell& cell = g.At(row, kTextCol + static_cast<int>(k));
    int back = marks[k] == 'm' ? 3 : marks[k] == 'u' ? 4 : kBrown;
    EXPECT_EQ(cell.back, back) << what << ": row " << row << ", cell " << k;
    if (marks[k] != '.') {
      EXPECT_EQ(cell.fore, marks[k] == 'm' ? 0 : 15) << what << ": row " << row << ", cell " << k;
    }
  }
}

class BracketMarks : public EditorTest {};

TEST_F(BracketMarks, TheBracketBesideTheCaretAndItsMateAreMarkedSkippingCommentsAndStrings) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<std::string> lines;
    // An offset into the lines joined with "\r\n": "union {", "  box { 0, 1 }" and "}" start at 0,
    // 9 and 25, so caret 26 stands just after the last brace.
    size_t caret;
    std::vector<std::string> marks;
  };
  const Case cases[] = {
      {"the caret after an opening brace", "A.POV", {"box { 1 }"}, 5, {"....m...m"}},
      {"the caret before it", "A.POV", {"box { 1 }"}, 4, {"....m...m"}},
      {"the caret after the closing one", "A.POV", {"box { 1 }"}, 9, {"....m...m"}},
      {"the one before the caret goes first", "A.POV", {"(a)[b]"}, 3, {"m.m..."}},
      {"braces in a comment and a string do not count", "A.POV", {"a { /* } */ \"}\" }"}, 3,
       {"..m.............m"}},
      {"nested brackets of one kind", "A.POV", {"{ { } }"}, 0, {"m.....m"}},
      {"over lines, backwards", "A.POV", {"union {", "  box { 0, 1 }", "}"}, 26,
       {"......m", "..............", "m"}},
      {"a brace with no mate", "A.POV", {"sphere { 0, 1"}, 8, {".......u....."}},
      {"a closing brace with no mate", "A.POV", {"} x"}, 1, {"u.."}},
      {"a closing bracket of another kind is no mate", "A.POV", {"(a]"}, 1, {"u.."}},
      {"a vector's angle brackets", "A.POV", {"<1, 2, 3>"}, 1, {"m.......m"}},
      {"angle brackets inside round ones", "A.POV", {"(<1, 2>)"}, 2, {".m....m."}},
      {"a comparison is no bracket: nothing marked", "A.POV", {"#if (a < b) #end"}, 8,
       {"................"}},
      {"a bracket in a comment is not marked", "A.POV", {"// {"}, 4, {"...."}},
      {"a text that is no scene has no comments to skip", "A.TXT", {"a /* { */ }"}, 6,
       {".....m....m"}},
  };
  for (const Case& c : cases) {
    workfiles::Filexxx().Unload();
    std::string text;
    for (const std::string& line : c.lines) text += line + "\r\n";
    OpenEditor(c.name, text);
    Text1().SetSelStart(c.caret);
    Grid g = ui.Draw();
    // Rows between the two mates are checked as well: the fourteen dots catch a search that stops
    // at the inner pair of "  box { 0, 1 }".
    for (size_t k = 0; k < c.marks.size(); ++k) ExpectMarks(g, kTextRow + static_cast<int>(k), c.marks[k], c.what);
  }
}

// The braces stand at offsets 4, 8 and 17, and the text is 20 characters long before its line end.
TEST_F(BracketMarks, MarksFollowTheCaretAndEditsShowOnlyWithTheFocusAndWithoutColoursStandOut) {
  OpenEditor("A.POV", "box { 1 } sphere { 2\r\n");
  Text1().SetSelStart(5);
  Grid g = ui.Draw();
  ExpectMarks(g, kTextRow, "....m...m...........", "matched");
  // With no colours to tell them apart, a matched bracket is underlined and an unmatched one is
  // reversed.
  testing_support::ExpectShown(g, Depth::None, {kTextRow, kTextCol + 4, "{", {-1, -1, false, false, true}});
  Send(Key::End);
  g = ui.Draw();
  ExpectMarks(g, kTextRow, "....................", "the caret after a number: nothing");
  Text1().SetSelStart(18);
  g = ui.Draw();
  ExpectMarks(g, kTextRow, ".................u..", "unmatched");
  testing_support::ExpectShown(g, Depth::None, {kTextRow, kTextCol + 17, "{", {-1, -1, false, true, false}});
  Send(Key::End);
  // The brace lands at offset 20 and leaves the caret at 21, right after it, so the pair 17 and 20
  // is marked without another move.
  ui.Send(look::Input::Typed("}"));
  ExpectMarks(ui.Draw(), kTextRow, ".................m..m.", "a closing brace typed");
  Send(Key::Tab);
  ExpectMarks(ui.Draw(), kTextRow, "......................", "the focus on a button");
}

TEST_F(BracketMarks, CtrlRightBracketJumpsToTheMateAndBackOrBeeps) {
  OpenEditor("A.POV", "box {\r\n  <1, 2>\r\n} (x\r\n");
  struct Case { size_t from, to; int beeps; };
  const Case cases[] = {
      {5, 18, 0},   // after "{": after its "}"
      {18, 5, 0},   // and back
      {4, 17, 0},   // before "{": before its "}"
      {17, 4, 0},   // and back
      {10, 15, 0},  // after "<": after its ">"
      {12, 12, 1},  // beside no bracket
      {20, 20, 1},  // "(" with no mate
  };
  // The jump keeps the caret's side of the bracket: 5 is after the "{" at 4, so it goes to 18,
  // after the "}" at 17. Where there is nowhere to go, the caret stays and one beep sounds.
  for (const Case& c : cases) {
    ui.beeps = 0;
    Text1().SetSelStart(c.from);
    ui.Send(look::Input::Press(Key::MatchBracket));
    EXPECT_EQ(Text1().Caret(), c.to) << "from " << c.from;
    EXPECT_EQ(ui.beeps, c.beeps) << "from " << c.from;
  }
  // Tab takes the focus to a button but the text keeps its caret, so the jump still starts from 5.
  Text1().SetSelStart(5);
  Send(Key::Tab);
  ui.Send(look::Input::Press(Key::MatchBracket));
  EXPECT_EQ(Text1().Caret(), 18u) << "from a button too";
  EXPECT_EQ(workfiles::Filexxx().Focused(), &Text1()) << "the focus back in the text";
}

}  // namespace
