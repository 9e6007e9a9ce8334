/*
 * Drives the editor form without a screen: a test opens a scene, queues the answers that coming
 * boxes will get, clicks buttons or sends keys, then checks the text, the caret, the recorded
 * boxes and the bytes on disk. Answers must be queued before the click or key that opens the box,
 * because the box is answered while that call runs. Boxes and inputs add up in ui until a test
 * clears them, so many checks index or count from the start of the test. Tests with a table unload
 * the form after a case when the next one has to load afresh. The save tests at the end also mount
 * small file systems and skip where that cannot be done.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "support/editor_fixture.h"
#include "support/scratch_mount.h"
#include "support/what_a_file_is.h"

namespace {

using look::Key;
using testing_support::EditorTest;

class EditorEdit : public EditorTest {};

// Both lines are 10 bytes with their CR LF: sphere starts at offset 10 and the whole is 20 bytes.
// The offsets and sizes in the tests below count on this.
const std::string kScene = "camera{}\r\nsphere{}\r\n";

std::string Clipboard() { return plat::TheClipboard().Text(); }

// A question before something is lost or replaced: OK and Cancel, Cancel first.
void ExpectQuestion(const headless::BoxRecord& box, const std::string& text) {
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.style, 257);
  EXPECT_EQ(box.title, "WARNING");
}

// Each row sets the clipboard and a selection, clicks one button and gives the text, clipboard and
// selection to expect. Cutting 6 bytes at 10 takes "sphere" and leaves "{}" on the second line
// with the caret at 10. PASTE leaves the caret before what it inserted, so a paste at 6 ends with
// the caret still at 6.
TEST_F(EditorEdit, CutCopyPasteAndCancel) {
  struct Case {
    const char* what;
    const char* button;
    std::string clipboard;
    size_t start, length;
    std::string text, clipboardAfter;
    size_t selStart, selLength;
  } cases[] = {
      {"CUT moves the selection to the clipboard", "Command1", "old", 10, 6,
       "camera{}\r\n{}\r\n", "sphere", 10, 0},
      {"CUT with nothing selected empties the clipboard", "Command1", "old", 3, 0, kScene, "", 3, 0},
      {"COPY leaves the text and the selection", "Command2", "old", 0, 6, kScene, "camera", 0, 6},
      {"COPY with nothing selected empties the clipboard", "Command2", "old", 4, 0, kScene, "", 4, 0},
      {"PASTE replaces the selection, the caret before it", "Command3", "box", 10, 6,
       "camera{}\r\nbox{}\r\n", "box", 10, 0},
      {"PASTE with nothing selected inserts at the caret", "Command3", "X", 6, 0,
       "cameraX{}\r\nsphere{}\r\n", "X", 6, 0},
      {"PASTE of an empty clipboard removes the selection", "Command3", "", 0, 10, "sphere{}\r\n",
       "", 0, 0},
      {"CANCEL empties the text only", "Command5", "keep", 2, 3, "", "keep", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenEditor("SCENE.POV", kScene);
    plat::TheClipboard().SetText(c.clipboard);
    Select(c.start, c.length);
    // Moves the focus off the text first; otherwise the check that it goes back there would pass
    // without the button doing anything for it.
    workfiles::Filexxx().SetFocus(workfiles::Filexxx()[c.button]);
    ClickButton(c.button);
    EXPECT_EQ(Text1().Text(), c.text);
    EXPECT_EQ(Clipboard(), c.clipboardAfter);
    EXPECT_EQ(Text1().SelStart(), c.selStart);
    EXPECT_EQ(Text1().SelLength(), c.selLength);
    EXPECT_EQ(workfiles::Filexxx().caption, "SCENE.POV");
    // The buttons of this table change the text in memory only; the file stays as loaded until
    // SAVE FILE.
    EXPECT_EQ(dir.Read("SCENE.POV"), kScene);
    EXPECT_EQ(workfiles::Filexxx().Focused(), &Text1()) << "the focus goes back to the text";
    workfiles::Filexxx().Unload();
  }
}

// The word copied in the first form is pasted at offset 0 of a second one, before its x, after the
// first has been unloaded.
TEST_F(EditorEdit, TheClipboardOutlivesTheForm) {
  OpenEditor("A.POV", kScene);
  Select(0, 6);
  ClickButton("Command2");
  workfiles::Filexxx().Unload();
  OpenEditor("B.POV", std::string("x\r\n"));
  ClickButton("Command3");
  EXPECT_EQ(Text1().Text(), "camerax\r\n");
}

// What COPY took from a scene with one kind of line end comes into another
// scene with that scene's own, as Enter and a terminal paste put them.
TEST_F(EditorEdit, PasteTakesTheLineEndsOfTheTextItGoesInto) {
  // at is the start of the second line, 4 after "aaa\n" and 5 after "aaa\r\n", so the pasted lines
  // land between two lines of the other kind.
  struct Case {
    const char* what;
    std::string from, into;
    size_t at;
    std::string saved;
  } cases[] = {
      {"CR LF lines into an LF scene", "one\r\ntwo\r\n", "aaa\nbbb\n", 4, "aaa\none\ntwo\nbbb\n"},
      {"LF lines into a CR LF scene", "one\ntwo\n", "aaa\r\nbbb\r\n", 5, "aaa\r\none\r\ntwo\r\nbbb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenEditor("FROM.POV", c.from);
    Select(0, c.from.size());
    ClickButton("Command2");
    workfiles::Filexxx().Unload();
    OpenEditor("INTO.POV", c.into);
    Text1().SetSelStart(c.at);
    ClickButton("Command3");
    EXPECT_EQ(Text1().SelStart(), c.at) << "the caret stands before the pasted text";
    // Saved so that the line ends are compared as bytes on disk: one that was pasted unconverted
    // would show there.
    ClickButton("Command7");
    EXPECT_EQ(dir.Read("INTO.POV"), c.saved);
    EXPECT_EQ(Clipboard(), c.from) << "the clipboard keeps what was copied";
    workfiles::Filexxx().Unload();
  }
}

TEST_F(EditorEdit, APasteBeyondTheTextLimitIsRefused) {
  OpenEditor("SCENE.POV", kScene);
  // The scene's 20 bytes and these make one byte more than the limit, the smallest paste that has
  // to be refused.
  plat::TheClipboard().SetText(std::string(plat::kMultiLineTextLimit - kScene.size() + 1, 'p'));
  ui.Answer(1);
  ClickButton("Command3");
  ASSERT_EQ(ui.boxes.size(), 1u);
  // The message spells out the value of kMultiLineTextLimit, so a change of that constant has to
  // be followed here.
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{
                             "The text would be longer than 67108864 bytes:\r\nnothing was pasted.", 0,
                             "WARNING", true}));
  EXPECT_EQ(ui.boxes[0].beeped, true);
  EXPECT_EQ(Text1().Text(), kScene);
  Select(0, 1);  // the pasted text takes the selected byte's place: it just fits
  ClickButton("Command3");
  EXPECT_EQ(Text1().Text().size(), plat::kMultiLineTextLimit);
  ASSERT_TRUE(Text1().Lines().Undo()) << "undo keeps the one change, however large";
  EXPECT_EQ(Text1().Text(), kScene);
}

// "  scene2.pov " becomes SCENE2.POV in the caption at once, but no file of that name is written
// until SAVE FILE. The old file keeps its bytes, as the rename changes the name to save under and
// not the file.
TEST_F(EditorEdit, RenameTrimsAndUpperCasesAndSaveWritesTheNewFileOnly) {
  OpenEditor("scene.pov", kScene);
  ui.AnswerInput("  scene2.pov ");
  ClickButton("Command6");
  ASSERT_EQ(ui.inputBoxes.size(), 1u);
  EXPECT_EQ(ui.inputBoxes[0], (headless::InputBoxRecord{"New Name: ", "File Name"}));
  EXPECT_EQ(workfiles::Filexxx().caption, "SCENE2.POV");
  Text1().SetSelStart(0);
  Text1().Type("// ");
  ClickButton("Command7");
  EXPECT_EQ(dir.Read("SCENE2.POV"), "// " + kScene);
  EXPECT_EQ(dir.Read("scene.pov"), kScene);
  EXPECT_TRUE(ui.boxes.empty()) << "SAVE FILE shows no message";
}

// An empty answer is what Cancel gives, so it passes in silence, while blanks alone were typed by
// someone and get a warning. The name in the messages is already in upper case.
TEST_F(EditorEdit, RenameRefusals) {
  struct Case {
    const char* answer;
    std::string warning;  // empty: nothing happens
  } cases[] = {
      {"", ""},
      {"   ", "A name of blanks only is no file name:\r\nthe name stays SCENE.POV."},
      {"sub/x.pov", "SUB/X.POV names a directory:\r\ngive a file name without \"/\"."},
  };
  OpenEditor("SCENE.POV", kScene);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ui.boxes.clear();
    ui.AnswerInput(c.answer);
    // An answer is queued just for the rows that show a box, so that none is left over for the
    // next row.
    if (!c.warning.empty()) ui.Answer(1);
    ClickButton("Command6");
    EXPECT_EQ(workfiles::Filexxx().caption, "SCENE.POV");
    if (c.warning.empty()) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{c.warning, 0, "WARNING", true}));
    }
  }
}

// Renames, types and returns twice: Cancel (2) at the question keeps the form open, OK (1) leaves
// it. The panel then has the new name although no file of that name exists.
TEST_F(EditorEdit, ReturnToControlHandsTheNameToThePanelOnly) {
  // The slot that holds the edited file, here the first, is the one that takes the new name; the
  // others and the count must stay.
  RAY::Work_Files = {"A.POV", "B.POV", "C.POV", "", ""};
  RAY::Work_Count = 3;
  OpenEditor("A.POV", kScene);
  ui.AnswerInput("new.pov");
  ClickButton("Command6");
  Text1().Type("changed");
  ui.Answer(2);
  ClickButton("Command4");
  ASSERT_EQ(ui.boxes.size(), 1u);
  ExpectQuestion(ui.boxes[0], "The text of NEW.POV has changed and is not saved.\r\nReturn without saving?");
  EXPECT_TRUE(workfiles::Filexxx().Visible()) << "Cancel keeps the editor";
  ui.Answer(1);
  ClickButton("Command4");
  EXPECT_FALSE(workfiles::Filexxx().Loaded());
  EXPECT_TRUE(panel::Ray1().Visible());
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  EXPECT_EQ(Ray1("File_Txt").Text(), "NEW.POV");
  EXPECT_EQ(RAY::Work_Files, (std::array<std::string, 5>{"NEW.POV", "B.POV", "C.POV", "", ""}));
  EXPECT_EQ(RAY::Work_Count, 3);
  EXPECT_EQ(dir.Read("A.POV"), kScene) << "the text is not saved";
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/NEW.POV"));
}

// Only a file without a final line end gains one, the line end its first
// line ends with; a lone CR is a line end that stays one.
TEST_F(EditorEdit, AnUnchangedFileSavesToTheSameBytes) {
  // 0x1a is left out because LoadSceneText ends the text at it, and CR because it is a line end
  // itself. LF is then the one line end among these bytes, so the file gains an LF and not a CR
  // LF.
  std::string everyByte;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != 0x1a) everyByte += static_cast<char>(b);
  // The added line end follows the first one in the file: "cr\rthen\nlf" gains a CR although an LF
  // comes later, and "no end", which has none to follow, gains CR LF.
  struct Case {
    std::string file, saved;
  } cases[] = {
      {kScene, kScene},
      {"bare\nline feeds\n", "bare\nline feeds\n"},
      {"mixed\r\nends\n", "mixed\r\nends\n"},
      {"\t\xff\xfe caf\xc3\xa9\r\n", "\t\xff\xfe caf\xc3\xa9\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {everyByte, everyByte + "\n"},
      {"no end", "no end\r\n"},
      {"lone\rCR\r", "lone\rCR\r"},
      {"lone\rCR", "lone\rCR\r"},
      {"cr\rthen\nlf", "cr\rthen\nlf\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OpenEditor("SCENE.POV", c.file);
    ClickButton("Command7");
    EXPECT_EQ(dir.Read("SCENE.POV"), c.saved);
    // The line end is added to the text when it is loaded, and SceneFileBytes adds one only where
    // the text does not end in one, so saving again must not make the file grow.
    ClickButton("Command7");
    EXPECT_EQ(dir.Read("SCENE.POV"), c.saved) << "a second save adds nothing";
    workfiles::Filexxx().Unload();
  }
}

// A change larger than all that the history keeps is still undone: the
// oldest steps go for it, never the one just made.
TEST_F(EditorEdit, AChangeLargerThanTheUndoBudgetIsUndoneAndRedone) {
  // Grown to more than twice the history's budget, so that one step alone goes beyond it, whether
  // it removes this text or inserts it.
  std::string scene;
  while (scene.size() <= 2 * plat::EditHistory::kBudget) scene += kScene;
  struct Case {
    const char* what;
    const char* button;
    std::string loaded;
  } cases[] = {{"CANCEL of a large text", "Command5", scene}, {"PASTE of a large clipboard", "Command3", kScene}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenEditor("SCENE.POV", c.loaded);
    plat::TheClipboard().SetText(scene);
    ClickButton(c.button);
    // A copy, because the undo and redo below change the text it is compared with.
    const std::string changed = Text1().Text();
    // Compared with == inside the macro, here and below, because EXPECT_EQ would print both texts
    // in full on a failure.
    ASSERT_FALSE(changed == c.loaded);
    ASSERT_TRUE(Text1().Lines().Undo());
    EXPECT_TRUE(Text1().Text() == c.loaded);
    ASSERT_TRUE(Text1().Lines().Redo());
    EXPECT_TRUE(Text1().Text() == changed);
    workfiles::Filexxx().Unload();
  }
}

// An empty text does not end in a line end, so SceneFileBytes gives it one, here the CR LF of the
// scene it was loaded from.
TEST_F(EditorEdit, CancelThenSaveWritesOnlyALineEnd) {
  OpenEditor("SCENE.POV", kScene);
  ClickButton("Command5");
  ClickButton("Command7");
  EXPECT_EQ(dir.Read("SCENE.POV"), "\r\n");
}

// Root is not stopped by permission bits: these failures hold for anyone.
TEST_F(EditorEdit, ASaveThatCannotWriteIsReportedAndWritesNothing) {
  // A directory under the new name makes the write fail for root too.
  ASSERT_EQ(mkdir((dir.path() + "/TAKEN.POV").c_str(), 0755), 0);
  OpenEditor("SCENE.POV", kScene);
  ui.AnswerInput("taken.pov");
  ClickButton("Command6");
  ui.Answer(1);
  ClickButton("Command7");
  // One box after both clicks: RENAME took the directory's name without a question, and the
  // failure is told at SAVE FILE.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"Cannot write " + dir.path() +
                                                  "/TAKEN.POV:\r\nNot a regular file but a directory",
                                              0, "WARNING", true}));
  EXPECT_EQ(ui.boxes[0].beeped, true);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/TAKEN.POV"));

  // The path is put together from Img_Path at each save, so changing it under the open editor is
  // enough to send the next save to a directory that does not exist.
  RAY::Img_Path = dir.path() + "/gone";
  ui.Answer(1);
  ClickButton("Command7");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Cannot write " + dir.path() + "/gone/TAKEN.POV:\r\nNo such file or directory");
  EXPECT_EQ(dir.Read("SCENE.POV"), kScene);
}

// Permission bits stop an ordinary user only: run as one where root can
// become one, else skip.
TEST_F(EditorEdit, AReadOnlyFileInAReadOnlyDirectoryIsLeftAsItWas) {
  dir.Write("SCENE.POV", kScene);
  // The ids are given up in a child because a process that has dropped root cannot take it back,
  // and the other tests may need it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters: the files are handed over while still root, and the group is changed
    // before the user, since setgid would fail once the user id is gone.
    if (geteuid() == 0 && (chown(dir.path().c_str(), 65534, 65534) != 0 ||
                           chown((dir.path() + "/SCENE.POV").c_str(), 65534, 65534) != 0 ||
                           setgid(65534) != 0 || setuid(65534) != 0))
      _exit(77);
    // The file's mode stops a write in place, the directory's mode stops making a new file beside
    // it or renaming one over it. Both ways of saving have to be closed.
    chmod((dir.path() + "/SCENE.POV").c_str(), 0444);
    chmod(dir.path().c_str(), 0555);
    ui.Answer(1);
    OpenEditor("SCENE.POV", nullptr);
    Text1().Type("lost? ");
    ClickButton("Command7");
    // Worked out as a bool and sent back as the exit status, because a failed EXPECT in the child
    // would not reach the parent's test result.
    bool ok = ui.boxes.size() == 1 &&
              ui.boxes[0].text == "Cannot write " + dir.path() + "/SCENE.POV:\r\nPermission denied" &&
              ui.boxes[0].title == "WARNING";
    chmod(dir.path().c_str(), 0755);
    // _exit runs no destructors, so the child does not clean up the fixture that the parent still
    // uses.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Done again in the parent in case the child ended before it gave the directory its write
  // permission back.
  chmod(dir.path().c_str(), 0755);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no ordinary user to be had";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(dir.Read("SCENE.POV"), kScene);
}

}  // namespace

namespace {

// Ctrl+F asks, selects the next match after the caret and wraps with a
// beep; F3 finds the same again; a word that is nowhere says so.
TEST_F(EditorEdit, FindAndFindNext) {
  // The two spheres start at 0 and 17 (10 bytes for the first line, 7 for the second). Ctrl+F
  // searches from the caret at 0 and finds the first at once; F3 searches from 6, the selection's
  // end, and then from 23, where nothing is left, so it wraps and beeps.
  OpenEditor("SCENE.POV", std::string("sphere{}\r\nbox{}\r\nsphere{}\r\n"));
  ui.AnswerInput("sphere");
  Send(Key::Find);
  ASSERT_EQ(ui.inputBoxes.size(), 1u);
  EXPECT_EQ(ui.inputBoxes[0].prompt, "Find (a capital letter matches case): ");
  EXPECT_EQ(ui.inputBoxes[0].title, "Find");
  EXPECT_EQ(Text1().SelStart(), 0u);
  EXPECT_EQ(Text1().SelText(), "sphere");
  Send(Key::F3);
  EXPECT_EQ(Text1().SelStart(), 17u) << "the next one, after the selection";
  EXPECT_EQ(ui.beeps, 0);
  Send(Key::F3);
  EXPECT_EQ(Text1().SelStart(), 0u) << "from the start again";
  EXPECT_EQ(ui.beeps, 1);
  ui.AnswerInput("torus");
  ui.Answer(1);
  Send(Key::Find);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "\"torus\" was not found.");
  EXPECT_EQ(ui.boxes[0].style, 0);
  EXPECT_EQ(ui.boxes[0].title, "ADVICE");
  EXPECT_EQ(ui.beeps, 1) << "a notice, no beep of its own";
  EXPECT_EQ(Text1().SelText(), "sphere") << "the selection stays";
  // An empty word returns before it replaces the remembered one, and queues no box to answer.
  ui.AnswerInput("");
  Send(Key::Find);
  EXPECT_EQ(ui.boxes.size(), 1u) << "a cancelled Find does nothing";
  EXPECT_EQ(workfiles::Filexxx().Focused(), &Text1());
}

// The lines start at 0, 3 and 7. A number past the end goes to the last line with text, not to the
// empty one after its line end, so 99 gives 7. Anything but digits and the number 0 beep and leave
// the caret alone; an empty answer is Cancel and makes no sound.
TEST_F(EditorEdit, GoToLineTakesANumberAndRefusesAnythingElse) {
  OpenEditor("SCENE.POV", std::string("a\r\nbb\r\nccc\r\n"));
  struct Case { const char* answer; size_t caret; int beeps; };
  const Case cases[] = {
      {"2", 3, 0}, {" 3 ", 7, 0}, {"99", 7, 0}, {"1", 0, 0},
      {"0", 0, 1}, {"-2", 0, 1}, {"two", 0, 1}, {"2.5", 0, 1}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    ui.beeps = 0;
    // Put back to the start before each row, so that a refused number shows as a caret still at 0.
    Text1().SetSelStart(0);
    ui.AnswerInput(c.answer);
    Send(Key::GoToLine);
    EXPECT_EQ(ui.inputBoxes.back().prompt, "Line: ");
    EXPECT_EQ(Text1().Caret(), c.caret) << c.answer;
    EXPECT_EQ(ui.beeps, c.beeps) << c.answer;
  }
}

TEST_F(EditorEdit, RenameToAnotherExistingFileAsksFirst) {
  // Named in upper case because the answer is upper-cased before it is looked up on disk.
  dir.Write("OTHER.POV", "theirs\r\n");
  OpenEditor("SCENE.POV", kScene);
  ui.AnswerInput("other.pov");
  ui.Answer(2);
  ClickButton("Command6");
  ASSERT_EQ(ui.boxes.size(), 1u);
  ExpectQuestion(ui.boxes[0], "OTHER.POV exists already: SAVE FILE would replace it.\r\nTake this name?");
  EXPECT_EQ(workfiles::Filexxx().caption, "SCENE.POV") << "Cancel keeps the name";
  ui.AnswerInput("other.pov");
  ui.Answer(1);
  ClickButton("Command6");
  EXPECT_EQ(workfiles::Filexxx().caption, "OTHER.POV");
  ui.AnswerInput("new.pov");
  ClickButton("Command6");
  EXPECT_EQ(ui.boxes.size(), 2u) << "no question for a name that is free";
}

// What counts is whether the text equals the saved one, not whether a key was pressed: a letter
// typed and undone needs no question, and neither does a changed text after SAVE FILE.
TEST_F(EditorEdit, ReturnAsksOnlyWhenTheTextDiffersFromTheSavedOne) {
  OpenEditor("SCENE.POV", kScene);
  Text1().Type("x");
  Send(Key::Suspend);  // undone: the text is as loaded again
  ClickButton("Command4");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(workfiles::Filexxx().Loaded());
  OpenEditor("SCENE.POV", kScene);
  Text1().Type("x");
  ClickButton("Command7");
  ClickButton("Command4");
  EXPECT_TRUE(ui.boxes.empty()) << "saved: no question";
  EXPECT_FALSE(workfiles::Filexxx().Loaded());
}

}  // namespace

namespace {

// Ctrl+S is SAVE FILE wherever the focus is on the form, its questions
// included, and the focus is back in the text after it.
TEST_F(EditorEdit, CtrlSSavesAsSaveFileDoesWithItsQuestions) {
  plat::Form& f = OpenEditor("SCENE.POV", kScene);
  Text1().SetSelStart(0);
  TypeKeys("a");
  Send(Key::Save);
  EXPECT_EQ(dir.Read("SCENE.POV"), "a" + kScene);
  EXPECT_TRUE(ui.boxes.empty()) << "the loaded file, unchanged on disk: no question";
  // Written past the editor, as another program would do it. The next save has to notice that the
  // file is no longer the one it loaded or last wrote.
  dir.Write("SCENE.POV", "theirs\r\n");
  TypeKeys("b");
  // With the focus on a button the key still has to save, and the focus has to end up in the text
  // even though the save is cancelled.
  f.SetFocus(f["Command4"]);
  ui.Answer(plat::kResultCancel);
  Send(Key::Save);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"SCENE.POV was changed on disk since it was loaded.\r\n"
                                              "Write the editor's text over it?",
                                              257, "WARNING", true}));
  EXPECT_EQ(dir.Read("SCENE.POV"), "theirs\r\n") << "Cancel writes nothing";
  EXPECT_EQ(f.Focused(), &Text1());
  ui.Answer(plat::kResultOk);
  // Asks again, since the Cancel before did not accept the file on disk. The count of two boxes at
  // the end includes this one.
  Send(Key::Save);
  EXPECT_EQ(dir.Read("SCENE.POV"), "ab" + kScene);
  EXPECT_EQ(Text1().Text(), "ab" + kScene) << "nothing typed into the text";
  ClickButton("Command4");
  EXPECT_EQ(ui.boxes.size(), 2u) << "the text is saved: Return asks nothing";
}

}  // namespace

namespace {

// Find and Replace ignore the case of A to Z unless the searched text has a
// capital letter; the prompts say so.
TEST_F(EditorEdit, FindIgnoresCaseUnlessTheTextHasACapitalLetter) {
  // The three spheres start at 0, 10 and 20. The last line begins with a capital E acute, whose
  // bytes differ from those of the small one searched for, and such letters are not folded.
  OpenEditor("SCENE.POV", std::string("Sphere{}\r\nsphere{}\r\nSPHERE{}\r\n\xc3\x89t\xc3\xa9\r\n"));
  // found lists where the selection starts after Ctrl+F and then after each F3; an empty list
  // means that the not-found box is expected.
  struct Case { const char* word; std::vector<size_t> found; };
  const Case cases[] = {
      {"phE", {}},               // a capital anywhere counts
      {"\xc3\xa9t\xc3\xa9", {}}, // letters beyond A to Z match as they are
      {"sphere", {10, 20, 0}},   // every case, wrapping to the first
      {"Sphere", {0, 0}},        // a capital: only that case
      {"SPHERE", {20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ui.boxes.clear();
    // Starting at 1 skips the match at 0, so "sphere" gives 10, then 20, and comes to 0 only by
    // wrapping. "Sphere" has its one match there and wraps each time.
    Text1().SetSelStart(1);
    ui.AnswerInput(c.word);
    // Only the not-found box needs an answer; a match shows no box.
    if (c.found.empty()) ui.Answer(plat::kResultOk);
    Send(Key::Find);
    EXPECT_EQ(ui.inputBoxes.back(), (headless::InputBoxRecord{"Find (a capital letter matches case): ", "Find"}));
    std::vector<size_t> found;
    if (ui.boxes.empty()) {
      found.push_back(Text1().SelStart());
      // One F3 for each position after the first. Where none is expected but no box came, the
      // start stored above already makes the lists differ.
      for (size_t k = 1; k < c.found.size(); ++k) {
        Send(Key::F3);
        found.push_back(Text1().SelStart());
      }
    } else {
      EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"\"" + std::string(c.word) + "\" was not found.", 0, "ADVICE", false}));
    }
    EXPECT_EQ(found, c.found);
  }
}

// Shares a scene with the same word in three cases, one match to a line, and the helpers that
// queue a Replace and build the boxes it should show.
class EditorReplace : public EditorTest {
 protected:
  // Ball, ball and BALL start at 9, 32 and 49. "ball" finds all three, while a word with a capital
  // letter finds just the one in that case.
  const std::string scene = "#declare Ball = 1;\r\nsphere { 0, ball }\r\nobject { BALL }\r\n";
  // Ctrl+R with its two answers and the answer to the question that follows.
  void Replace(const std::string& word, const std::string& with, std::vector<int> answers) {
    // The inputs are asked in this order, the word and then its replacement. The answers go to the
    // boxes after them: first the question about all matches, then the one at each match or a
    // warning.
    ui.AnswerInput(word);
    ui.AnswerInput(with);
    for (int a : answers) ui.Answer(a);
    Send(Key::Replace);
  }
  static headless::BoxRecord Question(const std::string& text) {
    return {text, plat::kYesNoCancel, "Replace", false};
  }
  // The question at a match, which quotes the match's line.
  static headless::BoxRecord ThisOne(const std::string& line) { return Question("Replace this one?\r\n" + line); }
};

// The second undo is the real check: it finds nothing and beeps, so the three replacements were
// stored as one step and not as three.
TEST_F(EditorReplace, AllAtOnceIsOneStepThatOneUndoTakesBack) {
  OpenEditor("SCENE.POV", scene);
  Replace("ball", "Marble", {plat::kResultYes});
  EXPECT_EQ(ui.inputBoxes, (std::vector<headless::InputBoxRecord>{
                               {"Replace (a capital letter matches case): ", "Replace"},
                               {"Replace \"ball\" with: ", "Replace"}}));
  EXPECT_EQ(ui.boxes, (std::vector<headless::BoxRecord>{
                          Question("\"ball\" is found 3 times.\r\nReplace every one with \"Marble\"?\r\n"
                                   "No asks at each one; Cancel replaces none.")}));
  EXPECT_EQ(Text1().Text(), "#declare Marble = 1;\r\nsphere { 0, Marble }\r\nobject { Marble }\r\n");
  EXPECT_EQ(workfiles::Filexxx().Focused(), &Text1());
  Send(Key::Suspend);
  EXPECT_EQ(Text1().Text(), scene) << "one Ctrl+Z undoes every replacement";
  Send(Key::Redo);
  EXPECT_EQ(Text1().Text(), "#declare Marble = 1;\r\nsphere { 0, Marble }\r\nobject { Marble }\r\n");
  Send(Key::Suspend);
  Send(Key::Suspend);
  EXPECT_EQ(ui.beeps, 1) << "nothing before the Replace to undo";
  EXPECT_EQ(Text1().Text(), scene);
}

// After No at the first question a box comes for each match until Cancel. The search goes on after
// the replacement or, on No, after the skipped word, so no match is asked about twice. Whatever
// was replaced is joined into one undo step, even where a No lies between two replacements.
TEST_F(EditorReplace, OneByOneEachMatchSelectedAndAsked) {
  struct Case {
    const char* what;
    std::vector<int> answers;  // to the first question, then at each match
    std::string after;
    size_t asked;
  } cases[] = {
      {"Yes, No, Yes", {plat::kResultNo, plat::kResultYes, plat::kResultNo, plat::kResultYes},
       "#declare b = 1;\r\nsphere { 0, ball }\r\nobject { b }\r\n", 3},
      {"Cancel stops, keeping what was replaced", {plat::kResultNo, plat::kResultYes, plat::kResultCancel},
       "#declare b = 1;\r\nsphere { 0, ball }\r\nobject { BALL }\r\n", 2},
      {"No at each replaces none", {plat::kResultNo, plat::kResultNo, plat::kResultNo, plat::kResultNo}, "", 3},
      {"Cancel at the first question replaces none", {plat::kResultCancel}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.boxes.clear();
    ui.beeps = 0;
    OpenEditor("SCENE.POV", scene);
    ui.AnswerInput("ball");
    ui.AnswerInput("b");
    std::vector<size_t> selected;
    for (int a : c.answers) ui.Answer(a);
    Send(Key::Replace);
    // An empty after in the table stands for a scene that did not change.
    std::string after = c.after.empty() ? scene : c.after;
    EXPECT_EQ(Text1().Text(), after);
    // The first question about all matches, then one box for each match that was asked about.
    ASSERT_EQ(ui.boxes.size(), 1 + c.asked);
    const char* lines[] = {"Line 1: #declare Ball = 1;", "Line 2: sphere { 0, ball }", "Line 3: object { BALL }"};
    for (size_t k = 1; k < ui.boxes.size(); ++k) EXPECT_EQ(ui.boxes[k], ThisOne(lines[k - 1]));
    Send(Key::Suspend);
    EXPECT_EQ(Text1().Text(), scene) << "one Ctrl+Z undoes what was replaced";
    // With nothing replaced there is no step to undo and the key beeps; with one or two
    // replacements a single undo takes them back without a sound.
    EXPECT_EQ(ui.beeps, c.after.empty() ? 1 : 0) << "nothing more to undo";
    workfiles::Filexxx().Unload();
  }
}

// The replacement differs from the word in case only, so a search that ignored case would find
// three matches and not the one that the question names.
TEST_F(EditorReplace, ACapitalLetterReplacesOnlyThatCase) {
  OpenEditor("SCENE.POV", scene);
  ui.AnswerInput("BALL");
  ui.AnswerInput("Ball");
  ui.Answer(plat::kResultNo);
  ui.Answer(plat::kResultYes);
  Send(Key::Replace);
  EXPECT_EQ(ui.boxes[0].text, "\"BALL\" is found once.\r\nReplace every one with \"Ball\"?\r\n"
                              "No asks at each one; Cancel replaces none.")
      << "a capital letter: only that case";
  EXPECT_EQ(Text1().Text(), "#declare Ball = 1;\r\nsphere { 0, ball }\r\nobject { Ball }\r\n");
  // BALL starts at 49 and its replacement is 4 bytes, so the caret stands at 53. PASTE, by
  // contrast, leaves it before what it inserts.
  EXPECT_EQ(Text1().SelStart(), 53u) << "the caret after the replacement";
}

// A Replace that would pass the text's limit is refused in a box: all at
// once replaces nothing, one by one keeps what was replaced before.
TEST_F(EditorReplace, ReplacingPastTheTextLimitIsRefused) {
  const headless::BoxRecord refused{"The text would be longer than 67108864 bytes:\r\nnothing more was replaced.",
                                    0, "WARNING", true};
  // Two matches, the a at the start and the one near the end. Each replacement adds a byte: the
  // first fills the text to the limit exactly, the second would pass it. So replacing all at once
  // is refused as a whole, while one by one keeps the first.
  const std::string big = "ab" + std::string(plat::kMultiLineTextLimit - 6, 'x') + "a\r\n";  // a byte short
  OpenEditor("SCENE.POV", std::string());
  // Set as text and not loaded from a file, because at one byte below the limit it is larger than
  // kLoadLimit, which is two below.
  Text1().SetText(big);
  Replace("a", "aa", {plat::kResultYes, plat::kResultOk});
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1], refused);
  EXPECT_TRUE(Text1().Text() == big);
  ui.boxes.clear();
  Replace("a", "aa", {plat::kResultNo, plat::kResultYes, plat::kResultYes, plat::kResultOk});
  ASSERT_EQ(ui.boxes.size(), 4u);
  // Boxes 0 to 2 are the question about all matches and one at each of the two; the refusal comes
  // as the fourth.
  EXPECT_EQ(ui.boxes[3], refused);
  // "aa" in place of the first a gives the same text as one a put before it.
  EXPECT_TRUE(Text1().Text() == "a" + big) << "the first one, which fitted";
  Send(Key::Suspend);
  EXPECT_TRUE(Text1().Text() == big);
}

// The box may stand over the match, so it quotes the match's line: its
// blanks around trimmed, tabs as blanks, a long line cut.
TEST_F(EditorReplace, TheQuestionAtAMatchQuotesItsLine) {
  // Trimmed and with its tabs as blanks the line starts with "object { Ball ", 14 bytes. The cut
  // at 60 then leaves 46 of the 60 x, followed by the dots.
  const std::string longLine = "\tobject {\tBall " + std::string(60, 'x') + " }";
  OpenEditor("SCENE.POV", "// none here\r\n" + longLine + "\r\n");
  Replace("ball", "b", {plat::kResultNo, plat::kResultCancel});
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1], ThisOne("Line 2: object { Ball " + std::string(46, 'x') + "..."));
}

TEST_F(EditorReplace, NothingFoundOrAnAnswerLeftEmptyChangesNothing) {
  OpenEditor("SCENE.POV", scene);
  Replace("torus", "cone", {plat::kResultOk});
  EXPECT_EQ(ui.boxes, (std::vector<headless::BoxRecord>{{"\"torus\" was not found.", 0, "ADVICE", false}}));
  ui.boxes.clear();
  // Queued by hand and not through Replace(), which would also queue a replacement that is never
  // asked for and leave it to the next input.
  ui.AnswerInput("");
  Send(Key::Replace);
  // Two inputs from the Replace for torus and one from this; the Replace after it brings them to
  // five.
  EXPECT_EQ(ui.inputBoxes.size(), 3u) << "an empty text to find asks no more";
  Replace("ball", "", {});
  EXPECT_EQ(ui.inputBoxes.size(), 5u);
  EXPECT_TRUE(ui.boxes.empty()) << "an empty replacement is taken as Cancel";
  EXPECT_EQ(Text1().Text(), scene);
  EXPECT_EQ(workfiles::Filexxx().Focused(), &Text1());
}

}  // namespace

namespace {

using testing_support::ScratchMount;

class EditorSave : public EditorTest {
 protected:
  // The editor on a scene in a new file system of that kind, mounted at
  // disk_, which is then the image directory and the current directory.
  bool OpenOnDisk(const std::string& kind, const std::string& name, const std::string& bytes,
                  const std::function<void()>& make) {
    (void)!chdir(dir.path().c_str());
    // The old file system is given up before the next is mounted. The change of directory just
    // before is needed, because a current directory inside it would keep it busy.
    mount_.reset();
    disk_ = "disk" + std::to_string(++mounts_);
    // btrfs cannot be made on an image as small as 4M, so it gets a larger one.
    mount_.emplace(ScratchMount::Image(kind, dir.path() + "/" + disk_, kind == "btrfs" ? "128M" : "4M"));
    if (!mount_->ok()) return false;
    // The form reads the scene's place and name when it is shown, so both are set before Show().
    RAY::Img_Path = dir.path() + "/" + disk_;
    RAY::Edit_File = name;
    if (chdir(RAY::Img_Path.c_str()) != 0) return false;
    // Runs with the new file system as the current directory and before the scene is written, so
    // that it can make the directory that the scene's name goes into.
    make();
    dir.Write(disk_ + "/" + name, bytes);
    workfiles::Filexxx().Show();
    return true;
  }
  // The body runs before the members are destroyed, so the process has left the file system by the
  // time mount_ goes, and mount_ goes before the base class and its directory.
  ~EditorSave() override { (void)!chdir(dir.path().c_str()); }
  std::optional<ScratchMount> mount_;
  std::string disk_;
  int mounts_ = 0;
};

}  // namespace

// The description of the file is taken before the editor opens it and must be the same after the
// save, though the contents have changed.
TEST_F(EditorSave, SaveFileKeepsTheScenesAclAndAttributes) {
  dir.Write("SCENE.POV", kScene);
  ASSERT_TRUE(testing_support::GiveAclAndAttributes("SCENE.POV"));
  const std::string before = testing_support::WhatAFileIs("SCENE.POV");
  OpenEditor("SCENE.POV", nullptr);
  Text1().Type("// kept\r\n");
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes, std::vector<headless::BoxRecord>{});
  EXPECT_EQ(dir.Read("SCENE.POV"), "// kept\r\n" + kScene);
  EXPECT_EQ(testing_support::WhatAFileIs("SCENE.POV"), before);
}

// A scene with a second hard link, where its file system cannot reserve the
// space of an overwrite: the box says why and what to do, and RENAME then
// saves the text under the new name.
TEST_F(EditorSave, AHardLinkedSceneThatCannotBeRiskedPointsToRename) {
  // ext2 is used because it cannot reserve space for an overwrite, which the refusal depends on.
  // OpenOnDisk gives false where the file system cannot be made or mounted, and the test is then
  // skipped.
  if (!OpenOnDisk("ext2", "SCENE.POV", kScene, [] {})) GTEST_SKIP() << mount_->error();
  ASSERT_EQ(link("SCENE.POV", "LINKED.POV"), 0);
  Text1().Type("// new\r\n");
  ui.Answer(plat::kResultOk);
  ClickButton("Command7");
  const std::string path = dir.path() + "/" + disk_ + "/SCENE.POV";
  EXPECT_EQ(ui.boxes, (std::vector<headless::BoxRecord>{
                          {"Cannot write " + path +
                               ":\r\nNot risked: it has other hard links, which only a write in place keeps, and its "
                               "file system cannot reserve the space of an overwrite in place (Operation not "
                               "supported)\r\nRENAME to save it under another name.",
                           0, "WARNING", true}}));
  // Both names lead to the same file, so the unchanged bytes under the second name show that
  // nothing was written in place.
  EXPECT_EQ(dir.Read(disk_ + "/LINKED.POV"), kScene);
  ui.AnswerInput("other.pov");
  ClickButton("Command6");
  ClickButton("Command7");
  // Still the one box: neither the rename to a free name nor the save under it, where no other
  // link is at stake, has anything to ask or report.
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(dir.Read(disk_ + "/OTHER.POV"), "// new\r\n" + kScene);
  EXPECT_EQ(dir.Read(disk_ + "/SCENE.POV"), kScene);
}

// A full btrfs and a btrfs quota: the system's own reasons, not "Not risked".
TEST_F(EditorSave, AFullBtrfsAndAQuotaGiveTheSystemsOwnReason) {
  // make prepares the file system and reason is the error text expected in the box. In the second
  // row the scene lies in a subvolume limited to 1M, so its quota runs out long before the 128M
  // image is full.
  struct Case {
    const char* what;
    std::string name;  // under the mount
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"a full file system", "SCENE.POV", [] {}, "No space left on device"},
      {"a quota", "sub/SCENE.POV",
       [] {
         // Quotas have to be enabled before a limit can be set, and the subvolume must exist for
         // it; && stops at the first step that fails.
         ASSERT_EQ(std::system("(btrfs quota enable . && btrfs subvolume create sub && btrfs qgroup limit 1M sub)"
                               " >/dev/null 2>&1"),
                   0);
       },
       "Disk quota exceeded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.boxes.clear();
    if (!OpenOnDisk("btrfs", c.name, kScene, c.make)) GTEST_SKIP() << mount_->error();
    // "sub/SCENE.POV" gives "sub/". Without a slash rfind gives npos, which plus 1 wraps to 0, so
    // the result is empty and the current directory is filled.
    std::string where = c.name.substr(0, c.name.rfind('/') + 1);
    // Writes the scene out first, so that its own blocks are allocated before the filling takes
    // what is left.
    ASSERT_EQ(std::system("sync"), 0);
    ASSERT_GT(testing_support::FillFileSystem(where.empty() ? "." : where), 0u);
    // With the scene's 20 bytes this makes a text of 65535 bytes, which needs far more room than
    // the old file takes up.
    Text1().Type(std::string(64 * 1024 - kScene.size() - 1, 'x'));
    ui.Answer(plat::kResultOk);
    ClickButton("Command7");
    const std::string path = dir.path() + "/" + disk_ + "/" + c.name;
    EXPECT_EQ(ui.boxes,
              (std::vector<headless::BoxRecord>{{"Cannot write " + path + ":\r\n" + c.reason, 0, "WARNING", true}}));
    // The save failed for lack of space, and the old scene must still be there whole, not cut
    // short or half overwritten.
    EXPECT_EQ(dir.Read(disk_ + "/" + c.name), kScene);
    workfiles::Filexxx().Unload();
  }
}

