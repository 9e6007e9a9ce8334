/*
 * Drives the editor form's load and save against real files in a test folder and checks its text,
 * the message boxes and what ends up on disk. A test lays ready the answer to a box before the
 * action that raises it, opens a file, and in the save tests clicks Command7 and reads the file
 * back. The form from Filexxx() and the box list in ui outlive a loop pass, so the loops unload
 * the form, and those that count boxes clear the list. What a load found, and how much it kept,
 * decides whether the later save asks first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "support/editor_fixture.h"

namespace {

using testing_support::EditorTest;

// Adds nothing to its base but the test group's name. GoogleTest builds a new fixture for each
// TEST_F, not for each case in a loop inside one.
class EditorLoad : public EditorTest {};

// The length leaves out the CR LF, so Line(31996) is 31998 characters long.
std::string Line(size_t length, char c = 'x') { return std::string(length, c) + "\r\n"; }

// The limit of 31998 counts line ends too. Line(31997) makes 31999, and as no line is loaded in
// part, nothing remains. In the case with a line feed at the limit, 15999 + 15998 + 1 puts that
// line feed at character 31998; a bare line feed does not end a line there, so only the first
// 15999 characters stay.
TEST_F(EditorLoad, WholeLinesUpToTheLimitEachWithCrLf) {
  const std::string twoHalves = Line(15997, 'a') + Line(15997, 'b');  // 31998 with line ends
  struct Case {
    const char* what;
    // The expected text can be longer than the file: the 3 characters of "a\rb" load as 6, since
    // the lone CR becomes CR LF and a last line end is added.
    std::string file, text;
    // True where content was left out, which must raise exactly one box. A Ctrl-Z with nothing
    // behind it loses nothing, so it stays false.
    bool cutShort;
  } cases[] = {
      {"31998 characters load whole", twoHalves, twoHalves, false},
      {"one line more is dropped, shorter lines after it too", twoHalves + "c\r\nd\r\n", twoHalves, true},
      {"a first line of 31996 fits", Line(31996), Line(31996), false},
      {"a first line of 31997 loads nothing", Line(31997), "", true},
      {"bare line feeds keep one line, its line feed its end", "a\nb\n", "a\nb\n", false},
      {"a file of 31998 ending in a line feed fits", std::string(31997, 'y') + "\n",
       std::string(31997, 'y') + "\n", false},
      {"a line feed at the limit with more after it ends no line",
       Line(15997, 'a') + std::string(15998, 'b') + "\nmore", Line(15997, 'a'), true},
      {"a missing last line end is added", "a\r\nb", "a\r\nb\r\n", false},
      {"an empty file", "", "", false},
      {"a lone CR ends a line", "a\rb", "a\r\nb\r\n", false},
      {"blanks at a line end stay", "a  \r\n", "a  \r\n", false},
      {"empty lines stay", "\r\n\r\nz\r\n", "\r\n\r\nz\r\n", false},
      {"a Ctrl-Z ends the file", "a\r\n\x1a" "b\r\n", "a\r\n", true},
      {"a Ctrl-Z as the last byte is only the end mark", "a\r\n\x1a", "a\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The box comes up inside OpenEditor, so its answer has to be waiting beforehand.
    if (c.cutShort) ui.Answer(1);
    OpenEditor("SCENE.POV", c.file);
    EXPECT_EQ(Text1().Text(), c.text);
    EXPECT_EQ(workfiles::Filexxx().caption, "SCENE.POV");
    EXPECT_EQ(ui.boxes.size(), c.cutShort ? 1u : 0u);
    if (c.cutShort) {
      EXPECT_EQ(ui.boxes[0].title, "ADVICE");
    }
    workfiles::Filexxx().Unload();
    ui.boxes.clear();
  }
}

// The advice counts bytes with line ends and has its own wording for none, one and several lines.
// Two lines of 15002 make 30004; the third, of 2002, would reach 32006 and is dropped.
TEST_F(EditorLoad, APartLoadIsAdvisedWithWhatWasReallyLoaded) {
  struct Case {
    std::string file, loaded;
  } cases[] = {
      {Line(31997), "nothing of it could be loaded."},
      {Line(20000) + Line(20000), "only its first line (20002 bytes) was loaded."},
      {Line(15000) + Line(15000) + Line(2000), "only its first 2 lines (30004 bytes) were loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    ui.boxes.clear();
    ui.Answer(1);
    OpenEditor("BIG.POV", c.file);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"BIG.POV is longer than the editor holds;\r\n" + c.loaded +
                                                    "\r\nSAVE FILE will ask before it writes over the file.",
                                                0, "ADVICE", false}))
        << "a notice comes without a beep";
    workfiles::Filexxx().Unload();
  }
}

// The name is part of the text, so this record fits only while the form's caption is BIG.POV.
// Unlike the advice at load, the question comes with a beep.
const headless::BoxRecord kNotWhole{"BIG.POV was not loaded whole.\r\n"
                                    "Write the editor's text over the whole file?",
                                    257, "WARNING", true};

// The file has 40004 bytes, of which the editor holds the first 20002. The boxes add up to three:
// the advice at load, the question cancelled and the question accepted.
TEST_F(EditorLoad, SaveAsksBeforeWritingAPartOverTheWholeFile) {
  const std::string file = Line(20000) + Line(20000);
  ui.Answer(1);
  OpenEditor("BIG.POV", file);
  ui.Answer(2);
  ClickButton("Command7");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1], kNotWhole);
  EXPECT_EQ(dir.Read("BIG.POV"), file) << "Cancel writes nothing";

  ui.Answer(1);
  ClickButton("Command7");
  EXPECT_EQ(dir.Read("BIG.POV"), Line(20000));
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes.size(), 3u) << "once written, the file holds the text: no more questions";
}

// The file is known by its device and inode: a link to it, or the file
// reached through a link, is the same file.
TEST_F(EditorLoad, TheQuestionHoldsForTheFileUnderAnyName) {
  const std::string file = Line(20000) + Line(20000);
  // Written once for both passes: each ends in Cancel, so the second finds the file as it was.
  dir.Write("BIG.POV", file);
  ASSERT_EQ(symlink("BIG.POV", (dir.path() + "/LINK.POV").c_str()), 0);
  for (const char* loadedAs : {"BIG.POV", "LINK.POV"}) {
    SCOPED_TRACE(loadedAs);
    ui.boxes.clear();
    ui.Answer(1);
    // A null content writes no file, so the load meets what is already on disk.
    OpenEditor(loadedAs, nullptr);
    // Command6 takes a new name from the input box. Each pass loads under one name and saves under
    // the other, and the question must still come.
    ui.AnswerInput(loadedAs == std::string("BIG.POV") ? "link.pov" : "big.pov");
    ClickButton("Command6");
    ui.Answer(2);
    ClickButton("Command7");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, workfiles::Filexxx().caption +
                                    " was not loaded whole.\r\nWrite the editor's text over the whole file?");
    EXPECT_EQ(dir.Read("BIG.POV"), file);
    workfiles::Filexxx().Unload();
  }
}

// Another program's write between load and save, or a file made where none
// was: SAVE FILE asks before it writes over it.
TEST_F(EditorLoad, AFileThatChangedOrAppearedSinceTheLoadIsAskedAbout) {
  const std::string theirs = "theirs\r\n";
  struct Case {
    const char* what;
    bool existsAtLoad;
    std::function<void(const std::string&)> change;
    std::string question;
  } cases[] = {
      {"appended to", true, [&](const std::string& p) { std::ofstream(p, std::ios::app) << "more"; },
       "SCENE.POV was changed on disk since it was loaded."},
      {"replaced by a rename", true,
       [&](const std::string& p) {
         // The unnamed stream is closed at the end of this statement, so the content is complete
         // before the rename puts a different file under the old name.
         std::ofstream(p + ".new") << theirs;
         std::rename((p + ".new").c_str(), p.c_str());
       },
       "SCENE.POV was changed on disk since it was loaded."},
      {"made after a load that found none", false, [&](const std::string& p) { std::ofstream(p) << theirs; },
       "SCENE.POV has appeared since the editor found it missing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.boxes.clear();
    std::string path = dir.path() + "/SCENE.POV";
    // Clears what the pass before saved; otherwise the case that needs a missing file would find
    // one. On the first pass there is nothing to remove, which does no harm.
    std::remove(path.c_str());
    if (c.existsAtLoad) OpenEditor("SCENE.POV", "mine\r\n");
    else OpenEditor("SCENE.POV", nullptr);
    c.change(path);
    // Read after the change, so the check after Cancel compares with the other program's content
    // and not with what was loaded.
    std::string before = dir.Read("SCENE.POV");
    ui.Answer(2);
    ClickButton("Command7");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{c.question + "\r\nWrite the editor's text over it?", 257,
                                                "WARNING", true}));
    EXPECT_EQ(dir.Read("SCENE.POV"), before) << "Cancel writes nothing";
    ui.Answer(1);
    ClickButton("Command7");
    // Saving ends the text with a line end, so the empty editor of the missing-file case writes a
    // lone CR LF.
    EXPECT_EQ(dir.Read("SCENE.POV"), c.existsAtLoad ? "mine\r\n" : "\r\n");
    ClickButton("Command7");
    EXPECT_EQ(ui.boxes.size(), 2u) << "after the save the file is the editor's: no more questions";
    workfiles::Filexxx().Unload();
  }
}

TEST_F(EditorLoad, CtrlZIsAdvised) {
  ui.Answer(1);
  OpenEditor("Z.POV", std::string("a\r\n\x1a" "tail"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "The text of Z.POV ends at a Ctrl-Z byte;\r\n"
            "what follows it was not loaded.\r\n"
            "SAVE FILE will ask before it writes over the file.");
  EXPECT_EQ(ui.boxes[0].title, "ADVICE");
}

// A missing file is no failure: no box at load, and the save creates it without asking, as nothing
// has appeared under the name meanwhile.
TEST_F(EditorLoad, AMissingFileOpensEmptyAsANewFile) {
  OpenEditor("NEW.POV", nullptr);
  EXPECT_EQ(Text1().Text(), "");
  EXPECT_TRUE(ui.boxes.empty());
  Text1().Type("sphere{}");
  ClickButton("Command7");
  EXPECT_EQ(dir.Read("NEW.POV"), "sphere{}\r\n");
}

TEST_F(EditorLoad, AnUnreadableFileIsReportedAndSaveAsksBeforeReplacingIt) {
  // A directory under the file's name makes the read fail whatever rights the test runs with.
  ASSERT_EQ(mkdir((dir.path() + "/DIR.POV").c_str(), 0755), 0);
  ui.Answer(1);
  OpenEditor("DIR.POV", nullptr);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"Cannot read " + dir.path() + "/DIR.POV:\r\nNot a regular file but a directory",
                                              0, "WARNING", true}));
  EXPECT_EQ(ui.boxes[0].beeped, true) << "a failure comes after a beep";
  EXPECT_EQ(Text1().Text(), "");
  // The failed load left the editor empty but counts as not whole, so the save has to ask; Cancel
  // ends the test there.
  ui.Answer(2);
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes.back().text, "DIR.POV was not loaded whole.\r\nWrite the editor's text over the whole file?");
}

TEST_F(EditorLoad, OpenedAtALineTheCaretStandsAtItsStart) {
  struct Case {
    const char* what;
    std::string file;
    // Counted from 1. Values outside the text go to the nearest line: 0 to the first, 40 to the
    // last of three.
    long line;
    size_t caret;
  } cases[] = {
      {"the first line", "a\r\nbb\r\nccc\r\n", 1, 0},
      {"a middle line after CR LF ends", "a\r\nbb\r\nccc\r\n", 2, 3},
      {"the last line", "a\r\nbb\r\nccc\r\n", 3, 7},
      {"past the end: the last line", "a\r\nbb\r\nccc\r\n", 40, 7},
      {"below the first: the first", "a\r\nbb\r\n", 0, 0},
      {"line feeds alone", "a\nbb\nccc\n", 3, 5},
      {"an empty file", "", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // EditSceneAtLine is called directly here, without OpenEditor, so the test sets the folder and
    // writes the file itself first.
    RAY::Img_Path = dir.path();
    dir.Write("AT.POV", c.file);
    workfiles::EditSceneAtLine("AT.POV", c.line);
    EXPECT_TRUE(workfiles::Filexxx().Visible());
    EXPECT_EQ(workfiles::Filexxx().caption, "AT.POV");
    EXPECT_EQ(Text1().SelStart(), c.caret);
    EXPECT_EQ(Text1().SelLength(), 0u);
    EXPECT_EQ(workfiles::Filexxx().Focused(), &Text1());
    workfiles::Filexxx().Unload();
  }
}

}  // namespace
