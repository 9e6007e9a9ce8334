/*
 * Drives the editor form with keys, clicks and selections and compares the drawn cells, colours
 * and caret with the expected screen. A test opens a text through the fixture, sends input and
 * draws again, because a Grid it holds is a snapshot that later input does not change. Grid
 * positions are cells counted from 0, while the caret's offset in the text counts bytes, so tabs,
 * accented and wide characters make the two differ. Steps within a test start from the caret and
 * view the step before left, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/editor_fixture.h"
#include "support/grid_cells.h"

namespace {

using look::Grid;
using look::Key;
using look::Mouse;
using testing_support::CellsAt;
using testing_support::EditorTest;

// Text1 stands at screen rows 7-23, columns 1-77: its text in rows 8-21,
// columns 2-75; the vertical bar in column 76, the horizontal one in row 22.
constexpr int kTextRow = 8, kTextCol = 2, kVBarCol = 76, kHBarRow = 22;

class EditorScreen : public EditorTest {
 protected:
  // Both colours must match: white (15) on blue (1). A focused button's caption, 15 on 0, is
  // therefore not taken for a selection, but the frame of a focused text has this same pair, so
  // ask about cells of the text only.
  static bool Selected(const Grid& g, int row, int col) {
    return g.At(row, col).back == 1 && g.At(row, col).fore == 15;
  }
};

TEST_F(EditorScreen, TheFormWithItsNameButtonsAndText) {
  OpenEditor("SCENE.POV", std::string("camera{}\r\n"));
  Grid g = ui.Draw();
  // The row ends in a blank because the form is 79 cells wide on a screen of 80.
  EXPECT_EQ(g.RowText(2),
            "╔═════════════════════════════════ SCENE.POV ═════════════════════════════════╗ ");
  EXPECT_EQ(g.At(2, 40).back, plat::TheDesktop().colours[plat::kTitleBack]) << "the active title bar";
  EXPECT_EQ(g.RowText(5),
            "║│SAVE FILE│ │ RENAME │    │CUT│ │COPY│ │PASTE│ │CANCEL│  │Return to Control│ ║ ");
  EXPECT_EQ(g.At(5, 60).back, 12);
  EXPECT_EQ(g.At(5, 3).back, 3);
  EXPECT_EQ(CellsAt(g, 7, 1, 2), "┌─");
  EXPECT_EQ(CellsAt(g, 23, 77, 1), "┘");
  EXPECT_EQ(CellsAt(g, kTextRow, kTextCol, 9), "camera{} ");
  EXPECT_EQ(g.At(kTextRow, kTextCol).back, 6);
  // "camera" fills cells 0-5, so cell 6 is the opening brace, the first character that is not part
  // of a coloured word.
  EXPECT_EQ(g.At(kTextRow, kTextCol + 6).fore, 0) << "the text's own colour, where no word of the language is";
  EXPECT_EQ(CellsAt(g, kTextRow, kVBarCol, 1) + CellsAt(g, 21, kVBarCol, 1), "▲▼");
  EXPECT_EQ(CellsAt(g, kHBarRow, kTextCol, 1) + CellsAt(g, kHBarRow, 75, 1), "◄►");
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(g.cursor.row, kTextRow);
  EXPECT_EQ(g.cursor.col, kTextCol);
}

TEST_F(EditorScreen, CharactersTakeTheirCellsTabsReachTheNextStopOddBytesShowStandIns) {
  // endCell is the number of cells the whole line takes, which is where the caret stands after
  // End. For "abc\tx" the tab fills cells 3-7 up to the stop at 8 and x takes cell 8, so it is 9.
  // A tab that starts on a stop, as after "abcdefgh", takes a full eight cells.
  struct Case { const char* what; std::string line, shown; int endCell; };
  const Case cases[] = {
      {"a tab at the start", "\tx", "        x", 9},
      {"a tab after three", "abc\tx", "abc     x", 9},
      {"a tab at the stop's last cell", "abcdefg\tx", "abcdefg x", 9},
      {"a tab at a stop", "abcdefgh\tx", "abcdefgh        x", 17},
      {"two tabs", "\t\tx", "                x", 17},
      {"wide characters take two cells", "\xe6\x97\xa5\xe6\x9c\xac|", "\xe6\x97\xa5\xe6\x9c\xac|", 5},
      {"a combining character stays on its base", "e\xcc\x81x", "e\xcc\x81x", 2},
      {"a combining character with no base", "\xcc\x81x", "\xef\xbf\xbdx", 2},
      {"bytes that are no UTF-8", "bad\xff\xc3(", "bad\xef\xbf\xbd\xef\xbf\xbd(", 6},
      {"control characters", "cr\x01\x7fx", "cr\xef\xbf\xbd\xef\xbf\xbdx", 5},
  };
  OpenEditor("SCENE.POV", std::string());
  for (const Case& c : cases) {
    // The second line shows that the first one's width, tabs and odd bytes do not disturb the row
    // below, and that the line end itself draws nothing there.
    Text1().SetText(c.line + "\r\nnext\r\n");
    Send(Key::End);
    Grid g = ui.Draw();
    // Twenty cells are read whatever the line's length, so the blanks after it are trimmed before
    // comparing; blanks from a tab stand before the x and stay.
    EXPECT_EQ(plat::TrimRight(CellsAt(g, kTextRow, kTextCol, 20)), c.shown) << c.what;
    EXPECT_EQ(g.cursor.col, kTextCol + c.endCell) << c.what << ": the caret after End";
    EXPECT_EQ(CellsAt(g, kTextRow + 1, kTextCol, 5), "next ") << c.what;
  }
  Text1().SetText("\xe6\x97\xa5x");
  Grid g = ui.Draw();
  // A wide character owns two cells: the left one holds it and the right one is only marked as its
  // other half.
  EXPECT_EQ(g.At(kTextRow, kTextCol + 1).part, look::Cell::WideRight);
  Send(Key::Right);
  EXPECT_EQ(ui.Draw().cursor.col, kTextCol + 2) << "the caret steps over a wide character at once";
  Text1().SetText("a\tb\nlf\r\n");
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, kTextRow, kTextCol, 10), "a       b ") << "a bare line feed ends a line";
  EXPECT_EQ(CellsAt(g, kTextRow + 1, kTextCol, 3), "lf ");
}

TEST_F(EditorScreen, TheViewScrollsInCellsAndClicksLandOnTheCellsCharacter) {
  std::string e100;
  for (int k = 0; k < 100; ++k) e100 += "\xc3\xa9";
  // The first line is 200 bytes but 100 cells, since each é is two bytes. The second starts at
  // byte 202, after the line end: the tab at 202 covers cells 0-7, x at 203 cell 8, the wide
  // character at 204 cells 9-10 and y cell 11.
  OpenEditor("SCENE.POV", e100 + "\r\n\tx\xe6\x97\xa5y\r\n");
  Send(Key::End);
  Grid g = ui.Draw();
  // The text area shows 74 cells, columns 2-75. The caret after the last character is at cell 100,
  // and 100 - 27 + 2 puts it in column 75, the last one.
  EXPECT_EQ(g.cursor.col, 75) << "100 cells: the view is scrolled by 27";
  EXPECT_EQ(CellsAt(g, kTextRow, kTextCol, 2), "\xc3\xa9\xc3\xa9") << "no empty area";
  EXPECT_EQ(CellsAt(g, kHBarRow, 74, 1), "\xe2\x96\x88") << "the thumb at the end of its track";
  Send(Key::Down);
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, kTextRow + 1, kTextCol + 7, 5), " x\xe6\x97\xa5y") << "the short line from its start";
  EXPECT_EQ(g.cursor.col, kTextCol + 12) << "the caret in view, after the line's end";
  Click(kTextRow + 1, kTextCol + 3);
  EXPECT_EQ(Text1().Caret(), 202u) << "a cell of a tab: before the tab";
  Click(kTextRow + 1, kTextCol + 10);
  EXPECT_EQ(Text1().Caret(), 204u) << "the right half of a wide character: before it";
}

TEST_F(EditorScreen, TheSelectionStaysMarkedWhileAButtonHasTheFocus) {
  OpenEditor("SCENE.POV", std::string("camera{}\r\nsphere{}\r\n"));
  // Six bytes from offset 6: two braces, the two bytes of the line end, then "sp".
  Select(6, 6);  // "{}", the line end and "sp"
  workfiles::Filexxx().SetFocus(workfiles::Filexxx()["Command2"]);
  Grid g = ui.Draw();
  EXPECT_FALSE(Selected(g, kTextRow, kTextCol + 5));
  EXPECT_TRUE(Selected(g, kTextRow, kTextCol + 6));
  EXPECT_TRUE(Selected(g, kTextRow, kTextCol + 7));
  EXPECT_TRUE(Selected(g, kTextRow, kTextCol + 8)) << "the line end shows as one marked cell";
  EXPECT_FALSE(Selected(g, kTextRow, kTextCol + 9));
  EXPECT_TRUE(Selected(g, kTextRow + 1, kTextCol + 1));
  EXPECT_FALSE(Selected(g, kTextRow + 1, kTextCol + 2));
  EXPECT_EQ(g.At(5, 34).fore, 15) << "COPY is drawn focused";
  EXPECT_EQ(g.At(5, 34).back, 0);
  // The button's frame is column 33 and its caption starts at 34, so neighbouring cells of one row
  // must differ in colour.
  EXPECT_EQ(g.At(5, 33).fore, 0) << "in its caption row alone: its frame stays";
  EXPECT_EQ(g.At(5, 33).back, 7);
}

// A selected character that the view cuts is marked in its shown cells
// only: never on the next character, the scroll bar or the frames.
TEST_F(EditorScreen, ASelectionCutByTheViewsEdgesStaysInsideTheText) {
  // The 72 x take cells 0-71 and the tab runs from 72 to 79, but the view at its start ends with
  // cell 73. Only two of the tab's eight cells are shown, in columns 74 and 75.
  OpenEditor("SCENE.POV", std::string(72, 'x') + "\tY\r\na\xe6\x97\xa5" + std::string(100, 'b') + "\r\n");
  Send(Key::End);
  Send(Key::Home, true);  // the first line, the view at its start: the tab at the right edge
  // With a button focused the text's frame is plain: only the selection marks cells.
  workfiles::Filexxx().SetFocus(workfiles::Filexxx()["Command1"]);
  Grid g = ui.Draw();
  EXPECT_TRUE(g.At(kTextRow, kVBarCol - 1).standout);
  for (int col = kVBarCol; col < 80; ++col) EXPECT_FALSE(g.At(kTextRow, col).standout) << col;
  Select(74, 4);  // the wide character, its right half at the left edge
  Text1().Lines().view = {0, 2, false};
  g = ui.Draw();
  EXPECT_TRUE(g.At(kTextRow + 1, kTextCol).standout);
  EXPECT_FALSE(g.At(kTextRow + 1, kTextCol + 1).standout) << "the b after it";
  EXPECT_FALSE(g.At(kTextRow + 1, kTextCol - 1).standout) << "the box's frame";
}

TEST_F(EditorScreen, TheViewFollowsTheCaretAndTheThumbsShowWhere) {
  std::string file;
  for (int k = 0; k < 40; ++k) file += "line " + std::to_string(k) + "\r\n";
  file += std::string(200, 'w') + "<\r\n";
  OpenEditor("SCENE.POV", file);
  for (int k = 0; k < 40; ++k) Send(Key::Down);
  Send(Key::End);
  Grid g = ui.Draw();
  EXPECT_EQ(g.cursor.row, 21) << "the caret's line is the last row shown";
  EXPECT_EQ(g.cursor.col, 75);
  // The caret stands at cell 201, after 200 w and the "<", so the view begins at cell 128. The
  // line above has just 7 cells and lies wholly to the left of that.
  EXPECT_EQ(CellsAt(g, 21, 73, 3), "w< ");
  EXPECT_EQ(CellsAt(g, 20, kTextCol, 1), " ") << "the line above is shorter than where the view begins";
  EXPECT_EQ(CellsAt(g, 20, kVBarCol, 1), "█") << "the vertical thumb at the end of its track";
  EXPECT_EQ(CellsAt(g, kHBarRow, 74, 1), "█");
  Send(Key::Home);
  g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 21, kTextCol, 2), "ww");
  EXPECT_EQ(g.cursor.col, kTextCol);
  EXPECT_EQ(CellsAt(g, 8, kTextCol, 7), "line 27");
}

}  // namespace

namespace {

// The bottom border says where the caret is after every key and click:
// the line and the column in cells, both from 1; the key line keeps the
// border's left part.
TEST_F(EditorScreen, TheBottomBorderShowsTheCaretsLineAndColumn) {
  OpenEditor("SCENE.POV", std::string("camera{}\r\n\tsphere\r\n\xe6\x97\xa5x\r\n"));
  struct Step { const char* what; std::function<void()> act; const char* position; };
  const Step steps[] = {
      {"at the load", [] {}, "Line 1, Col 1"},
      {"a key right", [&] { Send(Key::Right); }, "Line 1, Col 2"},
      {"End", [&] { Send(Key::End); }, "Line 1, Col 9"},
      {"down, after the tab's cells", [&] { Send(Key::Down); }, "Line 2, Col 9"},
      {"Home on a tab", [&] { Send(Key::Home); }, "Line 2, Col 1"},
      {"right over the tab", [&] { Send(Key::Right); }, "Line 2, Col 9"},
      {"down, past a wide character", [&] { Send(Key::Down); Send(Key::End); }, "Line 3, Col 4"},
      {"typing", [&] { TypeKeys("ab"); }, "Line 3, Col 6"},
      {"a click", [&] { Mouse(Mouse::Press, kTextRow, kTextCol + 3); Mouse(Mouse::Release, kTextRow, kTextCol + 3); },
       "Line 1, Col 4"},
      {"Enter", [&] { Send(Key::Enter); }, "Line 2, Col 1"},
      {"Ctrl+End", [&] { ui.Send(look::Input::Press(Key::End, false, true)); }, "Line 5, Col 1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Grid g = ui.Draw();
    std::string keys = " F1 Keys  Ctrl+F Find  Ctrl+G Line  Ctrl+Z Undo ", status = std::string(" ") + s.position + " ";
    std::string line;
    for (size_t k = 0; k < 79 - 2 - keys.size() - status.size() - 2; ++k) line += "═";
    EXPECT_EQ(CellsAt(g, 24, 0, 79), "╚═" + keys + line + status + "═╝");
    // The status ends before column 77, where the last two border cells begin, so a longer
    // position moves its start to the left.
    testing_support::ExpectCells(g, {24, 77 - static_cast<int>(status.size()), status.c_str(), 0, 7});
  }
}

// At 80x24 the editor moves up a row and keeps its bottom border with both.
TEST_F(EditorScreen, AtEightyByTwentyFourTheBorderStillShowsTheKeysAndThePosition) {
  // The size is set before the editor opens. The bottom border is then in row 23, not 24, and
  // kTextRow does not hold in this test.
  ui.size = {80, 24};
  OpenEditor("SCENE.POV", std::string("a\r\nbb\r\n"));
  Send(Key::Down);
  Send(Key::End);
  Grid g = ui.Draw();
  EXPECT_EQ(CellsAt(g, 23, 0, 79),
            "╚═ F1 Keys  Ctrl+F Find  Ctrl+G Line  Ctrl+Z Undo ════════════ Line 2, Col 3 ═╝");
}

}  // namespace
