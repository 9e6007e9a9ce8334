/*
 * Drives the text editor's form as a user does, with keys, mouse reports, pastes and button
 * presses, and checks the text, caret, selection, view, focus, beeps and boxes that result. A test
 * opens a text with OpenEditor, sends input through ui and reads the state back from Text1() and
 * the form. Carets and selections are byte offsets into the whole text, so a CR LF counts as two.
 * Answers to boxes are queued before the input that raises them, and ui.beeps and ui.boxes add up
 * over a whole test. Tests that open several texts unload the form between them.
 */
#include <gtest/gtest.h>

#include "panel/ray1.h"
#include "platform/screen/dispatch.h"
#include "platform/screen/multiline_view.h"
#include "support/editor_fixture.h"

namespace {

using look::Input;
using look::Key;
using look::Mouse;
using testing_support::EditorTest;

// The text's first cell on the screen; the vertical bar's arrows.
constexpr int kTextRow = 8, kTextCol = 2, kVBarCol = 76;

class EditorInput : public EditorTest {
 protected:
  // An offset from the start of the text, not a column: in "ab\r\ncd" the caret before the c is at
  // 4.
  size_t Caret() { return Text1().Lines().Caret(); }
  // The look:: is needed, because inside the class the bare name finds this method itself, which
  // takes no argument.
  plat::MultiLineText::View ShownView() { return look::ShownView(Text1()); }
};

TEST_F(EditorInput, TypingEnterAndDeletingEditAtTheCaret) {
  OpenEditor("SCENE.POV", std::string("ab\r\ncd\r\n"));
  Send(Key::Right);
  TypeKeys("X");
  Send(Key::Enter);
  EXPECT_EQ(Text1().Text(), "aX\r\nb\r\ncd\r\n");
  Send(Key::Backspace);
  EXPECT_EQ(Text1().Text(), "aXb\r\ncd\r\n") << "one Backspace removes a whole CR LF";
  Send(Key::End);
  Send(Key::Delete);
  EXPECT_EQ(Text1().Text(), "aXbcd\r\n") << "so does Delete";
  // The letter is two bytes in UTF-8: typed at 3 it leaves the caret at 5, one Left returns to 3,
  // and Delete there must take both bytes or the text would hold half a character.
  ui.Send(Input::Typed("é"));
  EXPECT_EQ(Text1().Text(), "aXbé" "cd\r\n");
  Send(Key::Left);
  EXPECT_EQ(Caret(), 3u) << "the caret steps over the whole UTF-8 sequence";
  Send(Key::Delete);
  EXPECT_EQ(Text1().Text(), "aXbcd\r\n");
  Send(Key::Tab);
  EXPECT_EQ(workfiles::Filexxx().Focused()->name(), "Command1") << "Tab moves on, it types nothing";
}

TEST_F(EditorInput, ArrowsStepOverLineEndsAndKeepTheColumn) {
  // The lines start at 0, 8, 11 and 19. The second ends in a bare LF and is shorter than its
  // neighbours, so going down from offset 6 gives 10, its end, and then 11 + 6 = 17.
  OpenEditor("SCENE.POV", std::string("abcdef\r\nab\nabcdef\r\n"));
  Send(Key::End);
  EXPECT_EQ(Caret(), 6u);
  Send(Key::Right);
  EXPECT_EQ(Caret(), 8u) << "over CR LF to the next line";
  Send(Key::Left);
  EXPECT_EQ(Caret(), 6u);
  Send(Key::Down);
  EXPECT_EQ(Caret(), 10u) << "the shorter line's end";
  Send(Key::Down);
  EXPECT_EQ(Caret(), 17u) << "the column kept from the line above";
  Send(Key::PageUp);
  EXPECT_EQ(Caret(), 6u);
  Send(Key::PageDown);
  EXPECT_EQ(Caret(), 19u) << "the empty last line";
}

TEST_F(EditorInput, ShiftExtendsTheSelectionAndAnArrowCollapsesIt) {
  // The selection is anchored at 0 through all the Shift moves below; only the caret's end
  // travels: 1, 2, 8, 18, 10, 0, 20.
  OpenEditor("SCENE.POV", std::string("camera{}\r\nsphere{}\r\n"));
  Send(Key::Right, true);
  Send(Key::Right, true);
  EXPECT_EQ(Text1().SelText(), "ca");
  Send(Key::End, true);
  EXPECT_EQ(Text1().SelText(), "camera{}");
  Send(Key::Down, true);
  EXPECT_EQ(Text1().SelText(), "camera{}\r\nsphere{}");
  Send(Key::Home, true);
  EXPECT_EQ(Text1().SelText(), "camera{}\r\n");
  // Back at the anchor the selection is empty but the anchor still holds, so the next Shift move
  // selects from 0 again.
  Send(Key::Up, true);
  EXPECT_EQ(Text1().SelLength(), 0u);
  Send(Key::PageDown, true);
  EXPECT_EQ(Text1().SelText(), "camera{}\r\nsphere{}\r\n");
  Send(Key::Left);
  EXPECT_EQ(Text1().SelLength(), 0u);
  EXPECT_EQ(Caret(), 0u) << "Left goes to the selection's start";
  TypeKeys("ab");
  Send(Key::Left, true);
  TypeKeys("Z");
  EXPECT_EQ(Text1().Text(), "aZcamera{}\r\nsphere{}\r\n") << "typing replaces the selection";
}

TEST_F(EditorInput, TheMouseSetsTheCaretAndADragSelects) {
  OpenEditor("SCENE.POV", std::string("camera{}\r\nsphere{}\r\n"));
  // The second line starts at 10, after eight characters and a CR LF; three cells further on is
  // 13.
  Click(kTextRow + 1, kTextCol + 3);
  EXPECT_EQ(Caret(), 13u);
  Click(kTextRow, kTextCol + 40);
  EXPECT_EQ(Caret(), 8u) << "beyond the line's end: at its end";
  // The press anchors the selection at 2 and the last drag reaches 10 + 1 = 11, nine bytes with
  // the line end among them. The Mouse being called is the helper that sends a report; the one
  // before :: is look's type, since lookup there passes over functions.
  Mouse(Mouse::Press, kTextRow, kTextCol + 2);
  Mouse(Mouse::Drag, kTextRow, kTextCol + 4);
  Mouse(Mouse::Drag, kTextRow + 1, kTextCol + 1);
  Mouse(Mouse::Release, kTextRow + 1, kTextCol + 1);
  EXPECT_EQ(Text1().SelText(), "mera{}\r\ns");
  Mouse(Mouse::Drag, kTextRow, kTextCol);
  EXPECT_EQ(Text1().SelText(), "mera{}\r\ns") << "after the release a motion selects nothing";
}

TEST_F(EditorInput, ADragPastTheBoxScrollsAndAMouseSelectionFeedsCopy) {
  std::string file;
  for (int k = 0; k < 30; ++k) file += "l" + std::to_string(k) + "\r\n";
  OpenEditor("SCENE.POV", file);
  Mouse(Mouse::Press, kTextRow, kTextCol);
  for (int k = 0; k < 3; ++k) {
    Mouse(Mouse::Drag, 23, kTextCol);  // below the box
    ui.Draw();
  }
  Mouse(Mouse::Release, 23, kTextCol);
  EXPECT_EQ(Text1().Lines().LineOf(Caret()), 17) << "one line further per report, the release too";
  EXPECT_EQ(ShownView().topLine, 4) << "the view then shows the caret's line";
  Click(5, 35);  // COPY, with the mouse
  EXPECT_EQ(plat::TheClipboard().Text(), file.substr(0, Text1().Lines().LineStart(17)));
}

TEST_F(EditorInput, TheWheelAndTheScrollBarsMoveTheViewNotTheCaret) {
  std::string file;
  for (int k = 0; k < 30; ++k) file += std::string(100, 'a' + k % 26) + "\r\n";
  OpenEditor("SCENE.POV", file);
  Mouse(Mouse::WheelDown, kTextRow + 2, kTextCol + 2);
  EXPECT_EQ(ShownView().topLine, 3);
  Click(21, kVBarCol);  // the down arrow
  EXPECT_EQ(ShownView().topLine, 4);
  Click(20, kVBarCol);  // the track below the thumb: a page
  EXPECT_EQ(ShownView().topLine, 17) << "clamped: the last line stands at the bottom";
  Click(kTextRow, kVBarCol);  // the up arrow
  EXPECT_EQ(ShownView().topLine, 16);
  Mouse(Mouse::WheelUp, kTextRow, kTextCol);
  EXPECT_EQ(ShownView().topLine, 13);
  Click(22, 75);  // the horizontal bar's right arrow
  EXPECT_EQ(ShownView().leftCell, 1);
  EXPECT_EQ(Caret(), 0u);
  look::Grid g = ui.Draw();
  EXPECT_FALSE(g.cursor.visible) << "the caret is out of view";
  EXPECT_EQ(g.At(kTextRow, kTextCol).ch, U'n');
  Click(kTextRow, kTextCol);
  EXPECT_EQ(Caret(), 13u * 102 + 1) << "a click takes the scrolled view into account";
}

TEST_F(EditorInput, TypingPastTheTextLimitBeepsAndChangesNothing) {
  OpenEditor("SCENE.POV", nullptr);
  // Filled to exactly the limit, so a single byte is one too many.
  Text1().SetText(std::string(plat::kMultiLineTextLimit, 'x'));
  TypeKeys("y");
  EXPECT_EQ(Text1().Text().size(), plat::kMultiLineTextLimit);
  EXPECT_EQ(ui.beeps, 1);
}

TEST_F(EditorInput, APastePastTheTextLimitIsRefusedWholeInABoxAsPasteIs) {
  OpenEditor("SCENE.POV", nullptr);
  // Room is left for two bytes: a paste of three must be refused whole, not cut to fit, and one of
  // two must still go in.
  const std::string full = std::string(plat::kMultiLineTextLimit - 2, 'x');
  Text1().SetText(full);
  ui.Answer(plat::kResultOk);
  ui.Send(look::Input::Pasted("abc"));
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts, some 64 MiB each, when
  // it fails.
  EXPECT_TRUE(Text1().Text() == full) << "nothing of it was put in";
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"The text would be longer than 67108864 bytes:\r\nnothing was pasted.",
                                               0, "WARNING", true}));
  ui.Send(look::Input::Pasted("ab"));  // what fits goes in
  EXPECT_TRUE(Text1().Text() == "ab" + full);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace

namespace {

// Each move key from a caret, with and without Shift: where the caret goes
// and what it selects, on short lines, a long one and lines with tabs.
TEST_F(EditorInput, MovesTable) {
  std::string longLine(300, 'w');
  const std::string text = "ab cd_1, ef\r\n\tx\r\n" + longLine + "\r\nz\r\n";
  // The first line is 11 characters and a CR LF, so the tab stands at 13; tab, x and CR LF bring
  // the long line to 17; its 300 characters and CR LF bring the z to 319.
  const size_t tabLine = 13, longStart = 17, lastLine = longStart + 302;
  struct Case { const char* what; size_t from; Input key; size_t to; };
  // Up and Down go by screen cells, not bytes. Offset 2 is cell 2, which lies inside the tab of
  // the next line, so the caret stops before the tab at 13; from cell 300 the caret falls back to
  // the end of that line, 15.
  const Case cases[] = {
      {"Ctrl+Right to the next word", 0, Input::Press(Key::Right, false, true), 3},
      {"Ctrl+Right over a word with digits and _", 3, Input::Press(Key::Right, false, true), 7},
      {"Ctrl+Right over signs and blanks", 7, Input::Press(Key::Right, false, true), 9},
      {"Ctrl+Right at a line end: over it", 11, Input::Press(Key::Right, false, true), tabLine},
      {"Ctrl+Left to the word's start", 5, Input::Press(Key::Left, false, true), 3},
      {"Ctrl+Left over blanks to the word before", 9, Input::Press(Key::Left, false, true), 7},
      {"Ctrl+Left at a line start: over the line end", tabLine, Input::Press(Key::Left, false, true), 11},
      {"Ctrl+Home", longStart + 40, Input::Press(Key::Home, false, true), 0},
      {"Ctrl+End", 4, Input::Press(Key::End, false, true), text.size()},
      {"Right over a tab", tabLine, Input::Press(Key::Right), tabLine + 1},
      {"Down keeps the cell past a tab", 2, Input::Press(Key::Down), tabLine},
      {"Down from cell 9 lands after the tab's x", 9, Input::Press(Key::Down), tabLine + 2},
      {"Up from a long line's end to a short line's end", longStart + 300, Input::Press(Key::Up), tabLine + 2},
      {"End on the long line", longStart + 5, Input::Press(Key::End), longStart + 300},
      {"Home on the long line", longStart + 250, Input::Press(Key::Home), longStart},
      {"PgDn to the last line", 0, Input::Press(Key::PageDown), text.size()},
      {"PgUp to the first line", lastLine, Input::Press(Key::PageUp), 0},
  };
  OpenEditor("SCENE.POV", text);
  for (const Case& c : cases) {
    // Shift may change what is selected but never where the caret lands, so both runs share one
    // expected offset.
    for (bool shift : {false, true}) {
      Text1().SetSelStart(c.from);
      Input in = c.key;
      in.shift = shift;
      ui.Send(in);
      EXPECT_EQ(Caret(), c.to) << c.what << (shift ? " with Shift" : "");
      // The caret may move either way, while a selection runs from the lower offset: Ctrl+Left
      // from 5 to 3 with Shift selects "cd".
      size_t lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
      EXPECT_EQ(Text1().SelText(), shift ? text.substr(lo, hi - lo) : "") << c.what << (shift ? " with Shift" : "");
      look::Grid g = ui.Draw();
      EXPECT_TRUE(g.cursor.visible) << c.what << ": the caret stays in view";
    }
  }
}

TEST_F(EditorInput, PagesMoveTheViewAsFarAsTheCaret) {
  std::string file;
  for (int k = 0; k < 400; ++k) file += "line " + std::to_string(k) + "\r\n";
  OpenEditor("SCENE.POV", file);
  Send(Key::Down);
  Send(Key::Down);
  Send(Key::PageDown);
  EXPECT_EQ(ShownView().topLine, 14) << "a page of 14 rows";
  EXPECT_EQ(ui.Draw().cursor.row, kTextRow + 2) << "the caret keeps its row";
  Send(Key::PageUp);
  EXPECT_EQ(ShownView().topLine, 0);
  ui.Send(Input::Press(Key::End, false, true));
  // The 400 line ends make 401 lines, and the last 14 of them start at 387.
  EXPECT_EQ(ShownView().topLine, 400 - 14 + 1) << "Ctrl+End: the last, empty line at the bottom";
}

TEST_F(EditorInput, EnterInsertsTheLineEndTheTextUses) {
  struct Case { const char* what; std::string file, after; };
  // The first two texts mix both kinds of line end, and the new one follows the kind that comes
  // first in the text. An empty text gives nothing to follow and gets CR LF.
  const Case cases[] = {
      {"lines ending in LF", "ab\ncd\r\n", "a\nb\ncd\r\n"},
      {"lines ending in CR LF", "ab\r\ncd\n", "a\r\nb\r\ncd\n"},
      {"a new file", "", "\r\n"},
  };
  for (const Case& c : cases) {
    OpenEditor("SCENE.POV", c.file);
    if (!c.file.empty()) Send(Key::Right);
    Send(Key::Enter);
    EXPECT_EQ(Text1().Text(), c.after) << c.what;
    // Holds CR LF, a lone CR and a lone LF; all three count as line ends and are turned into the
    // text's own kind.
    ui.Send(Input::Pasted("1\r\n2\r3\n"));
    // Finds which kind comes first. In "a\nb\ncd\r\n" the CR LF is at 6 and the first LF at 1, so
    // it is LF; where CR LF comes first, its CR stands one before that LF.
    std::string lineEnd = c.after.find("\r\n") < c.after.find('\n') ? "\r\n" : "\n";
    EXPECT_NE(Text1().Text().find("1" + lineEnd + "2" + lineEnd + "3" + lineEnd), std::string::npos)
        << c.what << ": a paste takes the same line end";
    workfiles::Filexxx().Unload();
  }
}

// Enter starts the new line with the blanks and tabs that begin the line it
// is typed on, up to the caret; a paste keeps its own lines as they are.
TEST_F(EditorInput, EnterKeepsTheIndentOfItsLine) {
  struct Case { const char* what; std::string file; size_t start, length; std::string after; };
  // In the row inside the indent, the caret has one blank before it and three after. The new line
  // gets a copy of the one and keeps the three, so x is still four cells in.
  const Case cases[] = {
      {"blanks at the end of a line", "  a{\r\n", 4, 0, "  a{\r\n  \r\n"},
      {"tabs and blanks mixed", "\t a\n", 3, 0, "\t a\n\t \n"},
      {"in the middle of a line", "    ab\r\n", 5, 0, "    a\r\n    b\r\n"},
      {"inside the indent, only what is before the caret", "    x\r\n", 1, 0, " \r\n    x\r\n"},
      {"at a line's start, none", "  x\r\n", 0, 0, "\r\n  x\r\n"},
      {"a line without indent", "ab\r\n", 1, 0, "a\r\nb\r\n"},
      {"over a selection, its first line's indent", "\tab\n  cd\n", 2, 5, "\ta\n\td\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenEditor("SCENE.POV", c.file);
    Select(c.start, c.length);
    Send(Key::Enter);
    EXPECT_EQ(Text1().Text(), c.after);
    // What followed the selection is unchanged at the end of the text, so the caret stands that
    // many bytes before the end. In the last row "d\n" remains: 6 - 2 = 4, just after the copied
    // tab.
    EXPECT_EQ(Caret(), c.after.size() - (c.file.size() - c.start - c.length)) << "the caret after the indent";
    // Key::Suspend is Ctrl+Z, which the editor takes as undo. In the last row the same step must
    // also bring back the selected text that Enter replaced.
    Send(Key::Suspend);
    EXPECT_EQ(Text1().Text(), c.file) << "one undo takes the line end and its indent";
    workfiles::Filexxx().Unload();
  }
  OpenEditor("SCENE.POV", std::string("  a\r\n"));
  Send(Key::End);
  ui.Send(Input::Pasted("\r\nb\r\nc"));
  EXPECT_EQ(Text1().Text(), "  a\r\nb\r\nc\r\n") << "a paste gets no indent";
}

TEST_F(EditorInput, UndoAndRedoStepThroughTypingCutPasteAndCancel) {
  OpenEditor("SCENE.POV", std::string("sphere{}\r\n"));
  auto undo = [&] { Send(Key::Suspend); };
  auto redo = [&] { Send(Key::Redo); };
  Send(Key::End);
  TypeKeys("abc");
  Send(Key::Backspace);
  Send(Key::Backspace);
  EXPECT_EQ(Text1().Text(), "sphere{}a\r\n");
  undo();
  EXPECT_EQ(Text1().Text(), "sphere{}abc\r\n") << "Backspaces in a row are one step";
  undo();
  EXPECT_EQ(Text1().Text(), "sphere{}\r\n") << "so is typing in a row";
  redo();
  EXPECT_EQ(Text1().Text(), "sphere{}abc\r\n");
  // The Backspaces are still undone at this point. The CUT is a new change and drops them, which
  // leaves four steps in the history: the typing, the CUT, the PASTE and the CANCEL.
  Select(0, 6);
  ClickButton("Command1");  // CUT
  Send(Key::End);
  ClickButton("Command3");  // PASTE
  EXPECT_EQ(Text1().Text(), "{}abcsphere\r\n");
  ClickButton("Command5");  // CANCEL
  EXPECT_EQ(Text1().Text(), "");
  undo();
  EXPECT_EQ(Text1().Text(), "{}abcsphere\r\n");
  EXPECT_EQ(Text1().SelText(), "{}abcsphere\r\n") << "what comes back is selected";
  undo();
  EXPECT_EQ(Text1().Text(), "{}abc\r\n");
  undo();
  EXPECT_EQ(Text1().Text(), "sphere{}abc\r\n");
  undo();
  EXPECT_EQ(Text1().Text(), "sphere{}\r\n") << "the Backspaces undone went with the CUT";
  EXPECT_EQ(ui.beeps, 0);
  undo();
  EXPECT_EQ(ui.beeps, 1) << "nothing more to undo";
  // All four steps have been undone, so four redos end at the CANCEL's empty text and a fifth has
  // nothing left to do.
  for (int k = 0; k < 4; ++k) redo();
  EXPECT_EQ(Text1().Text(), "");
  redo();
  EXPECT_EQ(ui.beeps, 2) << "nothing more to redo";
  // Makes one step available for redo again, so that the typing after it has something to drop.
  undo();
  TypeKeys("X");
  redo();
  EXPECT_EQ(ui.beeps, 3) << "a new change drops what was undone";
}

// The editor keeps Ctrl+Z and Ctrl+Y whatever has the focus on its form:
// they undo and redo in the text, and the focus goes back to it.
TEST_F(EditorInput, CtrlZAndCtrlYUndoAndRedoFromEveryButtonAndTheFocusGoesBackToTheText) {
  plat::Form& f = OpenEditor("SCENE.POV", std::string("sphere{}\r\n"));
  for (const char* button : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6",
                             "Command7"}) {
    SCOPED_TRACE(button);
    f.SetFocus(Text1());
    Send(Key::End);
    TypeKeys("ab");
    // Set again before the redo further down as well, because the undo moves the focus to the text
    // and the redo would otherwise not start from the button.
    f.SetFocus(f[button]);
    // The second argument says whether a box is open over the form; with the editor in front the
    // answer is no either way.
    EXPECT_FALSE(look::SuspendsOnCtrlZ(plat::TheDesktop(), false));
    EXPECT_FALSE(look::SuspendsOnCtrlZ(plat::TheDesktop(), true)) << "nor in a box over the editor";
    Send(Key::Suspend);
    EXPECT_EQ(Text1().Text(), "sphere{}\r\n");
    EXPECT_EQ(f.Focused(), &Text1());
    f.SetFocus(f[button]);
    Send(Key::Redo);
    EXPECT_EQ(Text1().Text(), "sphere{}ab\r\n");
    EXPECT_EQ(f.Focused(), &Text1());
    // Takes the typed letters out again, so that the next button starts from the same text with
    // nothing more to undo. The beep expected after the loop depends on this too.
    Send(Key::Suspend);
  }
  EXPECT_EQ(ui.beeps, 0);
  f.SetFocus(f["Command7"]);
  Send(Key::Suspend);
  EXPECT_EQ(ui.beeps, 1) << "nothing more to undo, from a button as from the text";
  EXPECT_EQ(f.Focused(), &Text1());
}

// Esc on the question before "Return to Control" drops an unsaved text leaves
// the focus on the button; Ctrl+Z there still undoes.
TEST_F(EditorInput, CtrlZAfterTheReturnQuestionWasCancelledUndoes) {
  plat::Form& f = OpenEditor("SCENE.POV", std::string("sphere{}\r\n"));
  Send(Key::End);
  TypeKeys("ab");
  f.SetFocus(f["Command4"]);
  // Queued first, because the Enter below presses the focused button and the question comes up
  // while that key is handled.
  ui.Answer(plat::kResultCancel);
  Send(Key::Enter);
  ASSERT_EQ(ui.boxes.size(), 1u);
  // Had the form closed in spite of the cancel, the undo below would say nothing about the editor.
  ASSERT_TRUE(f.Visible());
  EXPECT_FALSE(look::SuspendsOnCtrlZ(plat::TheDesktop(), false));
  Send(Key::Suspend);
  EXPECT_EQ(Text1().Text(), "sphere{}\r\n");
  EXPECT_EQ(f.Focused(), &Text1());
}

// Elsewhere Ctrl+Z stops the program as in a shell, but where a multi-line
// text has the focus, and in every box.
TEST_F(EditorInput, CtrlZSuspendsOnlyOutsideTheEditorAndItsText) {
  // The editor has to be gone first: while its form is in front, SuspendsOnCtrlZ answers false
  // with or without a box.
  workfiles::Filexxx().Unload();
  plat::Form& panel = panel::Ray1();
  panel.Show();
  panel.SetFocus(panel["Tr_Cmd"]);
  EXPECT_TRUE(look::SuspendsOnCtrlZ(plat::TheDesktop(), false));
  EXPECT_TRUE(look::SuspendsOnCtrlZ(plat::TheDesktop(), true));
}

// After SAVE FILE, RENAME and the Find and Go to line boxes, answered or
// not, the focus is back in the text and the next letter goes there.
TEST_F(EditorInput, AfterSaveRenameFindAndGoToLineTheFocusIsBackInTheText) {
  struct Case {
    const char* what;
    const char* button;  // pressed with Enter, or null for a key
    Key key;
    const char* answer;  // typed into the input box, or null for none
    bool refused;        // a WARNING box follows
    size_t selStart, selLength;  // after it
  };
  const Case cases[] = {
      {"SAVE FILE", "Command7", Key::Enter, nullptr, false, 2, 3},
      {"RENAME", "Command6", Key::Enter, "other.pov", false, 2, 3},
      {"RENAME cancelled", "Command6", Key::Enter, "", false, 2, 3},
      {"RENAME to blanks, refused", "Command6", Key::Enter, "  ", true, 2, 3},
      {"Find", nullptr, Key::Find, "box", false, 10, 3},
      {"Find cancelled", nullptr, Key::Find, "", false, 2, 3},
      {"Go to line", nullptr, Key::GoToLine, "2", false, 10, 0},
      {"Go to line, no number", nullptr, Key::GoToLine, "x", false, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::Form& f = OpenEditor("SCENE.POV", std::string("sphere{}\r\nbox{}\r\n"));
    Select(2, 3);
    // With a button named, the key is Enter and presses it; without one, the key goes to the text
    // itself.
    f.SetFocus(c.button ? f[c.button] : Text1());
    if (c.answer) ui.AnswerInput(c.answer);
    if (c.refused) ui.Answer(plat::kResultOk);
    Send(c.key);
    // Fails when an answer is left over, that is, when a box the row expects never came.
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(f.Focused(), &Text1());
    EXPECT_EQ(Text1().SelStart(), c.selStart);
    EXPECT_EQ(Text1().SelLength(), c.selLength);
    TypeKeys("Q");
    // The letter replaces whatever is selected, so it lands at the selection's start: at 10 in
    // place of "box" after Find, and at 10 with nothing replaced after Go to line.
    EXPECT_EQ(Text1().Text().find('Q'), c.selStart) << "the letter typed next goes into the text";
    f.Unload();
  }
}

// The history keeps its budget; the first step it drops is told in a box,
// once in a visit to the editor.
TEST_F(EditorInput, TheHistoryKeepsItsBudgetAndSaysSoOnceAVisit) {
  const headless::BoxRecord told{"Undo keeps the last 1 MiB of changes: from now on the oldest\r\n"
                                 "are dropped, and Ctrl+Z cannot undo them.",
                                 plat::kOkOnly, "ADVICE", false};
  std::string big(60000, 'x');
  // The second visit shows that the advice is given again after the form was unloaded, not once
  // for the whole run.
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    OpenEditor("SCENE.POV", std::string());
    plat::MultiLineText& t = Text1().Lines();
    ui.Answer(plat::kResultOk);
    // Each round types 60000 bytes and deletes them as a selection. Forty rounds make 80 steps and
    // 4800000 bytes, well past the 1048576 of the budget, so steps are dropped many times over
    // while one box is expected.
    for (int k = 0; k < 40; ++k) {
      t.SetSelStart(0);
      Text1().Type(big);
      Text1().SetSelStart(0);
      Text1().SetSelLength(big.size());
      Send(Key::Delete);
    }
    // The boxes of earlier visits are still in the list, so the count equals the number of the
    // visit.
    ASSERT_EQ(ui.boxes.size(), static_cast<size_t>(visit)) << "told once, not at every step dropped";
    EXPECT_EQ(ui.boxes.back(), told);
    int undone = 0;
    while (t.Undo()) ++undone;
    // The bounds are loose on purpose of the check: some recent steps must survive and some of the
    // 80 must be gone, whatever a step costs beyond its text.
    EXPECT_GT(undone, 4);
    EXPECT_LT(undone, 80) << "the oldest steps are gone";
    workfiles::Filexxx().Unload();
  }
}

}  // namespace
