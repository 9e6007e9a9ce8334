#include <gtest/gtest.h>

#include "platform/screen/input.h"
#include "support/panel_fixture.h"

namespace {

using look::Input;
using look::Key;
using look::Mouse;
using testing_support::PanelTest;

class PanelInput : public PanelTest {
 protected:
  std::string Focused() { return panel::Ray1().Focused()->name(); }
};

TEST_F(PanelInput, ClicksOnTheScrollBarArrowsAndTrack) {
  StartPanel();
  Click(14, 72);  // Aa_Scl's right arrow
  EXPECT_EQ(Ray1("Aa_Txt").Text(), " .1");
  EXPECT_EQ(Focused(), "Aa_Scl");
  Click(14, 70);  // track right of the thumb: one large change
  EXPECT_EQ(Ray1("Aa_Txt").Text(), " .2");
  Click(14, 60);  // left arrow
  EXPECT_EQ(Ray1("Aa_Txt").Text(), " .1");
  for (int i = 0; i < 12; ++i) Click(11, 71);  // Qual_Scroll's right arrow, past its end
  EXPECT_EQ(Ray1("Qual_Txt").Text(), " 9");
  Click(11, 61);  // track left of the thumb
  EXPECT_EQ(Ray1("Qual_Txt").Text(), " 8");
}

TEST_F(PanelInput, ScrollBarKeys) {
  StartPanel();
  Click(14, 66);
  for (Key k : {Key::End, Key::Left, Key::Left, Key::Right, Key::Home, Key::Right})
    Press(k);
  EXPECT_EQ(Ray1("Aa_Txt").Text(), " .1");
}

TEST_F(PanelInput, ComboOpensByMouseAndAClickChooses) {
  StartPanel();
  Click(4, 47);  // Dis_Cmb's arrow
  ASSERT_TRUE(Ray1("Dis_Cmb").Dropped());
  look::Grid g = ui.Draw();
  EXPECT_NE(g.RowText(7).find("2 MVGA 360x480"), std::string::npos);
  Click(7, 35);  // third item, over the label below
  EXPECT_FALSE(Ray1("Dis_Cmb").Dropped());
  EXPECT_EQ(Ray1("Dis_Cmb").Text(), "2 MVGA 360x480");
  EXPECT_EQ(Ray1("Dis_Cmb").ListIndex(), 2);
}

TEST_F(PanelInput, OpenListScrollsWithTheWheelAndClosesOnAClickElsewhere) {
  StartPanel();
  Click(4, 47);
  for (int i = 0; i < 20; ++i) ui.Send(Input::At(Mouse::WheelDown, 6, 35));
  EXPECT_EQ(Ray1("Dis_Cmb").Items().Top(), 19 - 8);
  Click(12, 35);  // last shown row: the last item
  EXPECT_EQ(Ray1("Dis_Cmb").Text(), "P TIGA/HERC 24");
  Click(4, 47);
  Click(20, 5);  // outside the list: closes it, chooses nothing
  EXPECT_FALSE(Ray1("Dis_Cmb").Dropped());
  EXPECT_EQ(Ray1("Dis_Cmb").Text(), "P TIGA/HERC 24");
}

TEST_F(PanelInput, ComboKeysOpenMoveChooseAndEscape) {
  StartPanel();
  Click(12, 30);  // Res_Cmb's text
  EXPECT_EQ(Focused(), "Res_Cmb");
  Press(Key::OpenList);
  EXPECT_TRUE(Ray1("Res_Cmb").Dropped());
  Press(Key::Down);
  Press(Key::Down);
  Press(Key::Enter);
  EXPECT_EQ(Ray1("Res_Cmb").Text(), "+w320 +h200   ");
  Press(Key::Down);  // closed list: the next item
  EXPECT_EQ(Ray1("Res_Cmb").Text(), "+w640 +h480   ");
  Press(Key::OpenList);
  Press(Key::Up);
  Press(Key::Escape);
  EXPECT_FALSE(Ray1("Res_Cmb").Dropped());
  EXPECT_EQ(Ray1("Res_Cmb").ListIndex(), 3);
}

TEST_F(PanelInput, TextCanBeTypedIntoCombosAndBoxes) {
  StartPanel();
  TypeKeys("/pov/inc");
  EXPECT_EQ(Ray1("Incl_Txt").Text(), "/pov/inc");
  Press(Key::Backspace);
  Press(Key::Home);
  Press(Key::Delete);
  EXPECT_EQ(Ray1("Incl_Txt").Text(), "pov/in");
  Click(12, 30);
  Press(Key::End);
  TypeKeys("+w400 +h300");
  EXPECT_EQ(Ray1("Res_Cmb").Text(), "Click Arrow+w400 +h300");
  EXPECT_EQ(Ray1("Res_Cmb").ListIndex(), -1);
  ui.Send(Input::Typed("\xc3\xa9"));
  Press(Key::Backspace);  // a whole character
  EXPECT_EQ(Ray1("Res_Cmb").Text(), "Click Arrow+w400 +h300");
}

TEST_F(PanelInput, LongTextScrollsInsideItsBox) {
  StartPanel();
  TypeKeys("/a/rather/long/include/path");
  look::Grid g = ui.Draw();
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(g.cursor.row, 4);
  EXPECT_EQ(g.cursor.col, 23);  // the last inside cell
  EXPECT_EQ(Ray1("Incl_Txt").Text(), "/a/rather/long/include/path");
  Press(Key::Home);
  g = ui.Draw();
  EXPECT_EQ(g.cursor.col, 8);
}

TEST_F(PanelInput, AClickInAScrolledBoxLandsOnTheCharacterShownThereBeforeAnyPaint) {
  StartPanel();
  Ray1("Incl_Txt").Type("/a/rather/long/include/path");
  // Its 16 cells from column 8 show "ng/include/path" and the caret.
  Click(4, 10);
  EXPECT_EQ(Ray1("Incl_Txt").Caret(), 14u);
  look::Grid g = ui.Draw();
  EXPECT_EQ(g.At(4, 8).ch, U'n');
  EXPECT_EQ(g.cursor.col, 10);
}

TEST_F(PanelInput, TabSpaceAndEnter) {
  StartPanel();
  for (int i = 0; i < 10; ++i) Press(Key::Tab);
  EXPECT_EQ(Focused(), "Dis_Tr_Chk");
  ui.Send(Input::Typed(" "));
  EXPECT_EQ(Ray1("Dis_Tr_Chk").Value(), 1);
  Press(Key::BackTab);
  EXPECT_EQ(Focused(), "For_Cmb");
}

TEST_F(PanelInput, HelpByKeysAndCheckBoxByClick) {
  StartPanel();
  Click(5, 55);
  EXPECT_EQ(Ray1("Verb_Chk").Value(), 1);
  Click(5, 70);
  EXPECT_EQ(Ray1("Verb_Chk").Value(), 0);
  ui.Answer(plat::kResultOk);
  Press(Key::BackTab);  // from Verb_Chk
  Press(Key::BackTab);
  EXPECT_EQ(Focused(), "For_Cmb");
  Click(22, 60);  // Help
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Orvalent Help");
  ui.Answer(plat::kResultOk);
  Press(Key::Tab);
  Press(Key::BackTab);
  Press(Key::Enter);  // Help again, by key
  EXPECT_EQ(ui.boxes.size(), 2u);
}

// As in every toolkit: a button or a check box acts when the mouse is
// released over the control it was pressed on; moved off first, nothing.
TEST_F(PanelInput, ButtonsAndCheckBoxesActOnTheReleaseOverThem) {
  StartPanel();
  auto mouse = [&](Mouse m, int row, int col) { ui.Send(Input::At(m, row, col)); };
  mouse(Mouse::Press, 5, 55);
  EXPECT_EQ(Ray1("Verb_Chk").Value(), 0) << "a press alone";
  EXPECT_EQ(Focused(), "Verb_Chk") << "the press takes the focus";
  mouse(Mouse::Release, 5, 70);
  EXPECT_EQ(Ray1("Verb_Chk").Value(), 1) << "released over another cell of it";
  mouse(Mouse::Press, 5, 55);
  mouse(Mouse::Drag, 12, 30);
  mouse(Mouse::Release, 12, 30);
  EXPECT_EQ(Ray1("Verb_Chk").Value(), 1) << "moved off onto Res_Cmb and released";
  mouse(Mouse::Press, 22, 60);  // Help
  mouse(Mouse::Release, 21, 45);
  mouse(Mouse::Release, 22, 60);
  EXPECT_TRUE(ui.boxes.empty()) << "released off it, then a release with no press";
  mouse(Mouse::Press, 12, 30);
  mouse(Mouse::Release, 22, 60);
  EXPECT_TRUE(ui.boxes.empty()) << "pressed elsewhere, released over Help";
  ui.Answer(plat::kResultOk);
  mouse(Mouse::Press, 22, 60);
  EXPECT_TRUE(ui.boxes.empty());
  mouse(Mouse::Release, 22, 60);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Orvalent Help");
}

TEST_F(PanelInput, ClicksAndKeysThatMeanNothingChangeNothing) {
  ui.size = {100, 30};
  StartPanel();
  look::Grid before = ui.Draw();
  // The panel stands 2 rows down and 10 columns in; the desktop round it.
  for (auto [row, col] : {std::pair{3, 11}, {26, 50}, {2, 50}, {28, 90}, {0, 0}, {12, 36}, {-1, -1}})
    Click(row, col);
  ui.Send(Input::At(Mouse::WheelUp, 3, 10));
  for (Key k : {Key::Escape, Key::Enter, Key::Up, Key::Down, Key::PageUp, Key::OpenList})
    Press(k);
  look::Grid after = ui.Draw();
  for (int r = 0; r < before.Rows(); ++r) EXPECT_EQ(after.RowText(r), before.RowText(r)) << r;
  EXPECT_EQ(Focused(), "Incl_Txt");
}

}  // namespace

namespace {

// A paste into a one-line box: as much as a box holds goes in whole in one
// go, its end in view at the caret; a paste past that, or a key typed then,
// is refused whole, the paste in the same WARNING box as the editor's.
TEST_F(PanelInput, APasteIntoAOneLineBoxGoesInWholeOrIsRefusedWhole) {
  StartPanel();
  const std::string full = std::string(plat::kTextLimit - 6, 'x') + "theend";
  const headless::BoxRecord refused{"The text would be longer than 65535 bytes:\r\nnothing was pasted.", 0,
                                    "WARNING", true};
  for (const char* name : {"St_Line_Txt", "File_Txt", "Res_Cmb"}) {
    SCOPED_TRACE(name);
    plat::Control& box = Ray1(name);
    panel::Ray1().SetFocus(box);
    box.SetText("");
    ui.Send(Input::Pasted(full.substr(0, 10) + "\r\n" + full.substr(10)));
    EXPECT_EQ(box.Text(), full) << "the line end left out";
    look::Grid grid = ui.Draw();
    EXPECT_EQ(grid.CellsText(grid.cursor.row, grid.cursor.col - 4, 5), "eend ")
        << "its end in view, the caret after it: " << grid.RowText(grid.cursor.row);
    size_t boxes = ui.boxes.size();
    ui.Answer(plat::kResultOk);
    ui.Send(Input::Pasted("z"));
    EXPECT_EQ(box.Text(), full);
    ASSERT_EQ(ui.boxes.size(), boxes + 1);
    EXPECT_EQ(ui.boxes.back(), refused);
    int beeps = ui.beeps;
    TypeKeys("y");
    EXPECT_EQ(box.Text(), full);
    EXPECT_EQ(ui.beeps, beeps + 1);
  }
}

}  // namespace
