/*
 * Checks what F1 shows on the program's forms. Where a form has its own Help button, F1 must give
 * the very same box; the editor, the last-run view and the about box instead give a "Keys" box
 * listing keys and mouse actions. The tests compare whole BoxRecord values, so text, style, title
 * and the absence of a beep are pinned together. A reply has to be queued before the key press
 * that opens a box, and the boxes pile up in ui.boxes until they are cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/info.h"
#include "lastrun/lastrun.h"
#include "libpaths/dirpath.h"
#include "support/editor_fixture.h"
#include "workfiles/filepath.h"

namespace {

using headless::BoxRecord;
using look::Key;
using testing_support::EditorTest;

// Adds two ways of pressing F1 to the editor fixture. Both act on whichever form is active, so the
// form has to be shown first.
class FormKeys : public EditorTest {
 protected:
  // F1 and then the form's Help button: the two boxes.
  std::vector<BoxRecord> F1ThenHelp(plat::Form& form) {
    // Two replies for two boxes: the first is used up by the key, the second by the button.
    ui.Answer(plat::kResultOk);
    ui.Answer(plat::kResultOk);
    Press(Key::Help);
    form["Help_Cmd"].Click();
    return ui.boxes;
  }
  // Works only while ui.boxes is empty, since it expects exactly one box afterwards. If no box
  // came, the failed expectation is recorded and an empty record is returned, so that back() is
  // not called on an empty vector.
  BoxRecord F1() {
    ui.Answer(plat::kResultOk);
    Press(Key::Help);
    EXPECT_EQ(ui.boxes.size(), 1u);
    return ui.boxes.empty() ? BoxRecord{} : ui.boxes.back();
  }
};

TEST_F(FormKeys, F1ShowsTheHelpOfTheFormsThatHaveOneUnchanged) {
  // Shows a form and fetches it through plain function pointers, which the lambdas without
  // captures convert to. That lets forms from different namespaces share one table.
  struct Case {
    const char* form;
    void (*show)();
    plat::Form& (*get)();
    const char* title;
  } cases[] = {
      {"Ray1", [] { panel::Ray1().Show(); }, panel::Ray1, "Orvalent Help"},
      {"Dirpath", [] { libpaths::Dirpath().Show(); }, libpaths::Dirpath, "LIBRARY PATHS Help"},
      {"Filepath", [] { workfiles::Filepath().Show(); }, workfiles::Filepath, "WORK FILES Help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // F1ThenHelp returns the whole history, so boxes left from the previous form would break the
    // count of 2.
    ui.boxes.clear();
    c.show();
    std::vector<BoxRecord> boxes = F1ThenHelp(c.get());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], boxes[1]);
    EXPECT_FALSE(boxes[0].beeped);
    // The title ties the pair to this form; two equal boxes belonging to another form would pass
    // the comparison above.
    EXPECT_EQ(boxes[0].title, c.title);
    // Taken down so that the next form in the table meets F1 without this one still loaded.
    c.get().Unload();
  }
}

TEST_F(FormKeys, F1InTheEditorListsItsKeysAndHowToPasteWithTheMouseWhereverTheFocusIs) {
  const BoxRecord keys{
      "Key                    Action\r\n"
      "---                    ------\r\n"
      "Arrows, PgUp, PgDn     move the caret\r\n"
      "Home, End              to the line's start, end\r\n"
      "Ctrl+Home, Ctrl+End    to the text's start, end\r\n"
      "Ctrl+Left, Ctrl+Right  a word left, right\r\n"
      "Shift with a move      select\r\n"
      "Ctrl+Z, Ctrl+Y         undo, redo\r\n"
      "Ctrl+F, F3, Ctrl+R     find, find next, replace\r\n"
      "Ctrl+G, Ctrl+S         go to a line, save\r\n"
      "Ctrl+]                 to the matching bracket\r\n"
      "Tab, Shift+Tab         to the buttons and back\r\n"
      "Enter, Space           press the focused button\r\n"
      "\r\n"
      "Mouse                  Action\r\n"
      "-----                  ------\r\n"
      "Click, drag            place the caret, select\r\n"
      "Wheel, scroll bars     scroll\r\n"
      "Shift+middle click     paste the terminal's selection",
      plat::kOkOnly, "Keys", false};
  // Opens with the focus in the text, the first of the two places from which F1 is tried.
  OpenEditor("SCENE.POV", std::string("camera{}\r\n"));
  EXPECT_EQ(F1(), keys);
  Send(Key::Tab);  // a button has the focus: F1 is the form's
  // Pressed by hand here because F1() insists on a single box in the history, and this is the
  // second.
  ui.Answer(plat::kResultOk);
  Press(Key::Help);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1], keys);
  EXPECT_EQ(Text1().Text(), "camera{}\r\n") << "nothing typed into the text";
}

TEST_F(FormKeys, F1InTheLastRunViewListsItsKeysAndHowToCopyWithTheMouse) {
  StartPanel();
  Press(Key::F2);
  // A fatal check: if F2 opened nothing, the key press below would test the panel's help instead.
  ASSERT_EQ(plat::TheDesktop().Active(), &lastrun::Lastrun());
  EXPECT_EQ(F1(), (BoxRecord{"Key                    Action\r\n"
                             "---                    ------\r\n"
                             "Arrows, PgUp, PgDn     move through the log\r\n"
                             "Home, End              to the line's start, end\r\n"
                             "Ctrl+Home, Ctrl+End    to the log's start, end\r\n"
                             "Esc, Enter, a letter   back to the panel\r\n"
                             "Tab                    to Close and back\r\n"
                             "\r\n"
                             "Mouse                  Action\r\n"
                             "-----                  ------\r\n"
                             "Wheel, scroll bars     scroll\r\n"
                             "Close                  back to the panel\r\n"
                             "Shift+drag             select for the terminal to copy",
                             plat::kOkOnly, "Keys", false}));
  EXPECT_TRUE(lastrun::Lastrun().Visible()) << "F1 does not close the view as other keys do";
}

TEST_F(FormKeys, F1OnTheAboutBoxListsItsKeys) {
  StartPanel();
  Ray1("About_Cmd").Click();
  EXPECT_EQ(F1(), (BoxRecord{"Key                    Action\r\n"
                             "---                    ------\r\n"
                             "Enter, Space           OK: close the box\r\n"
                             "\r\n"
                             "Mouse                  Action\r\n"
                             "-----                  ------\r\n"
                             "OK                     close the box\r\n"
                             "The panel beside it    the panel, in front of the box",
                             plat::kOkOnly, "Keys", false}));
  // Closing the help returns to the about box; F1 does not count as its OK.
  EXPECT_TRUE(about::Info().Visible());
}

}  // namespace
