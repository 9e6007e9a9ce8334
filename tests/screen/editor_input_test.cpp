#include <gtest/gtest.h>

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
  size_t Caret() { return Text1().Lines().Caret(); }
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
  Click(kTextRow + 1, kTextCol + 3);
  EXPECT_EQ(Caret(), 13u);
  Click(kTextRow, kTextCol + 40);
  EXPECT_EQ(Caret(), 8u) << "beyond the line's end: at its end";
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
  Text1().SetText(std::string(65535, 'x'));
  TypeKeys("y");
  EXPECT_EQ(Text1().Text().size(), 65535u);
  EXPECT_EQ(ui.beeps, 1);
}

}  // namespace
