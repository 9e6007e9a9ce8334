/*
 * Drives the scene editor through loads, edits, renames and saves, then compares its text, the
 * message boxes it brought up and the bytes left on disk. Most tests open a file through
 * OpenEditor, click Command7 to save or Command6 to rename, and read the results from ui.boxes,
 * Text1() and dir. Answers go into ui before the action that needs them, since the box comes up
 * inside that action. A file that is too long or holds a Ctrl-Z loads only in part, and several
 * tests follow its unread rest through the saves. The checks on ui.boxes depend on order: an index
 * or a count includes the boxes since the last clear.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>

#include "platform/files/files.h"
#include "support/editor_fixture.h"
#include "workfiles/scene_text.h"

namespace {

using testing_support::EditorTest;

// GoogleTest builds a new fixture for each TEST_F, but the cases looped over inside one test share
// it. What one case leaves in the editor, the boxes or the directory reaches the next unless the
// loop unloads, clears or removes it.
class EditorLoad : public EditorTest {};

// Scene lines of about 40 bytes each with the given line end, to size bytes.
std::string SceneLines(size_t size, const std::string& lineEnd) {
  // The loop ends at the first whole line that reaches size, so the result may run past size by
  // less than one line. A line is 40 bytes plus its number and line end, so the extra 64 bytes
  // hold that overrun without a new allocation.
  std::string bytes;
  bytes.reserve(size + 64);
  for (int n = 0; bytes.size() < size; ++n)
    bytes += "sphere { <" + std::to_string(n) + ", 1, 2>, 0.5 pigment { Red } }" + lineEnd;
  return bytes;
}

// Built on the first call and then shared by the tests that need it. It is 1 MiB past the limit in
// short LF lines, so the cut falls among many whole lines and a real rest stays unread.
const std::string& LongerThanTheEditorHolds() {
  static const std::string bytes = SceneLines(workfiles::kLoadLimit + (1 << 20), "\n");
  return bytes;
}

// Each row gives the bytes on disk and the text expected from them. In the Ctrl-Z row the literal
// is split before the b because a hex escape takes in every hex digit after it, and b is one.
TEST_F(EditorLoad, TheFilesOwnBytesLoadWhateverItsLineEnds) {
  struct Case {
    const char* what;
    std::string file, text;
    // True when bytes after the loaded text are left out, which brings one advice box. A Ctrl-Z as
    // the very last byte leaves nothing out, so that row is false.
    bool cutShort;
  } cases[] = {
      {"CR LF lines", "a\r\nb\r\n", "a\r\nb\r\n", false},
      {"LF lines", "a\nb\n", "a\nb\n", false},
      {"CR lines", "a\rb\r", "a\rb\r", false},
      {"a missing last line end is the first line's: CR LF", "a\r\nb", "a\r\nb\r\n", false},
      {"a missing last line end is the first line's: LF", "a\nb", "a\nb\n", false},
      {"a missing last line end is the first line's: CR", "a\rb", "a\rb\r", false},
      {"one line without an end gets CR LF", "a", "a\r\n", false},
      {"mixed line ends stay as they are", "a\nb\r\nc\rd\n", "a\nb\r\nc\rd\n", false},
      {"an empty file", "", "", false},
      {"blanks at a line end stay", "a  \r\n", "a  \r\n", false},
      {"empty lines stay", "\r\n\r\nz\r\n", "\r\n\r\nz\r\n", false},
      {"a Ctrl-Z ends the file", "a\r\n\x1a" "b\r\n", "a\r\n", true},
      {"a Ctrl-Z as the last byte is only the end mark", "a\r\n\x1a", "a\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Queued before the load because the advice comes up during OpenEditor.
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

// Scenes of 40 KB and 16 MB in each line end load whole, save unchanged
// to the same bytes, and what is typed anywhere (at the end after Ctrl+End
// too) is saved with the file's own line end.
TEST_F(EditorLoad, LfCrLfAndCrScenesLoadWholeAndKeepTheirLineEnds) {
  for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
    // SceneLines overshoots a little, so the larger scene is slightly more than 16 MiB. It loads
    // whole only while workfiles::kLoadLimit is at least that large.
    for (size_t size : {size_t{40000}, size_t{16} << 20}) {
      SCOPED_TRACE(::testing::Message() << size << " bytes, line end " << (lineEnd == "\n" ? "LF" : lineEnd == "\r" ? "CR" : "CR LF"));
      const std::string file = SceneLines(size, lineEnd);
      OpenEditor("BIG.POV", file);
      EXPECT_TRUE(ui.boxes.empty());
      // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of many megabytes,
      // as EXPECT_EQ would.
      EXPECT_TRUE(Text1().Text() == file) << "loaded whole";
      const plat::MultiLineText& t = std::as_const(Text1()).Lines();
      // The text ends with a line end, so its last line is the empty one that starts just past the
      // final byte.
      EXPECT_EQ(t.LineStart(t.LineCount() - 1), file.size()) << "each of its line ends ends a line";
      EXPECT_EQ(t.LineEnd(0), file.find(lineEnd));
      ClickButton("Command7");
      EXPECT_TRUE(dir.Read("BIG.POV") == file) << "saved unchanged, byte for byte";

      Send(look::Key::Home, false);
      ui.Send(look::Input::Typed("#"));
      Send(look::Key::Enter);
      ui.Send(look::Input::Press(look::Key::End, false, true));
      ui.Send(look::Input::Typed("}"));
      Send(look::Key::Enter);
      ui.Send(look::Input::Typed("}"));
      ClickButton("Command7");
      // No Enter follows the last brace, so its line end is added by the save, and it too must be
      // the file's own and not a fixed CR LF.
      EXPECT_TRUE(dir.Read("BIG.POV") == "#" + lineEnd + file + "}" + lineEnd + "}" + lineEnd)
          << "typed lines end as the file's own";
      workfiles::Filexxx().Unload();
    }
  }
}

TEST_F(EditorLoad, TextureIncludeOfDebianOpensWhole) {
  const std::string textures = "/usr/share/povray-3.7/include/textures.inc";
  // A missing or unreadable file becomes an empty string here, which leads to the skip below and
  // not to a failure.
  std::string bytes = plat::ReadFile(textures, size_t{1} << 24).bytes.value_or("");
  if (bytes.empty()) GTEST_SKIP() << textures << " is not installed (Debian's povray)";
  RAY::Img_Path = "/usr/share/povray-3.7/include";
  RAY::Edit_File = "textures.inc";
  // Show does the load, so the directory and the name have to be set before it.
  workfiles::Filexxx().Show();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(Text1().Text() == bytes);
  EXPECT_GT(Text1().Lines().LineCount(), 1000);
}

// The first case has no line end within the limit, so not one whole line fits and the text stays
// empty. The second is cut after the last whole line that fits.
TEST_F(EditorLoad, APartLoadIsAdvisedWithWhatWasReallyLoaded) {
  const std::string& file = LongerThanTheEditorHolds();
  struct Case {
    std::string file, loaded;
  } cases[] = {
      {std::string(workfiles::kLoadLimit + 10, 'x') + "\n", "nothing of it could be loaded."},
      {file, ""},
  };
  std::string_view part = std::string_view(file).substr(0, workfiles::kLoadLimit);
  // Cuts back to just after the last line feed. With a limit of 7, "ab\ncd\nef" gives "ab\ncd\ne"
  // and then "ab\ncd\n", which is 2 lines and 6 bytes. Without a line feed, npos + 1 wraps to 0
  // and the part is empty.
  part = part.substr(0, part.rfind('\n') + 1);
  size_t lines = static_cast<size_t>(std::count(part.begin(), part.end(), '\n'));
  // Filled in here because the line and byte counts are known only after the cut is worked out.
  cases[1].loaded = "only its first " + std::to_string(lines) + " lines (" + std::to_string(part.size()) +
                    " bytes) were loaded.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    ui.boxes.clear();
    ui.Answer(1);
    OpenEditor("BIG.POV", c.file);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"BIG.POV is longer than the editor holds;\r\n" + c.loaded +
                                                    "\r\nSAVE FILE keeps the rest of the file after the text.",
                                                0, "ADVICE", false}))
        << "a notice comes without a beep";
    // Tells the cases apart by the first letter of the message: "only its first" has a text to
    // compare, "nothing of it" has none.
    if (c.loaded[0] == 'o') {
      EXPECT_TRUE(Text1().Text() == part);
    }
    workfiles::Filexxx().Unload();
  }
  // Called directly to place the cut right after a CR. Of the 5 bytes only the 3 of the first line
  // count as loaded; "b" and its CR belong to the rest.
  workfiles::LoadedText crSplit = workfiles::LoadSceneText("a\r\nb\r", false);
  EXPECT_EQ(crSplit.text, "a\r\n") << "a CR at the cut may be half a CR LF: it ends no line";
  EXPECT_EQ(crSplit.fileBytes, 3u);
}

// The question for a file of which a part was read. A file that could not be read at all is asked
// about with "over the whole file?" instead.
const headless::BoxRecord kNotWhole{"BIG.POV was not loaded whole.\r\n"
                                    "Write the editor's text over its loaded part?",
                                    257, "WARNING", true};

// Nothing of a file is lost by a save: after the text come the bytes it
// did not hold, as they are on disk, under its name or a new one.
TEST_F(EditorLoad, SaveOfAPartLoadKeepsTheRestOfTheFile) {
  // The boxes add up over the whole test: 0 is the advice at load, 1 the question that is
  // cancelled, 2 the same question accepted. The later indexes build on these.
  const std::string& file = LongerThanTheEditorHolds();
  ui.Answer(1);
  OpenEditor("BIG.POV", file);
  ui.Answer(2);
  ClickButton("Command7");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1], kNotWhole);
  EXPECT_TRUE(dir.Read("BIG.POV") == file) << "Cancel writes nothing";

  Text1().SetSelStart(0);
  Text1().Lines().ReplaceSelection("// mine\n");
  ui.Answer(1);
  ClickButton("Command7");
  EXPECT_TRUE(dir.Read("BIG.POV") == "// mine\n" + file) << "the edited part, then the rest as it was";
  // The first save moved the unread rest 8 bytes further into the file, the length of "// mine\n".
  // A second save that still took the rest from its old offset would write the last 8 loaded bytes
  // twice.
  Text1().SetSelStart(0);
  Text1().Lines().ReplaceSelection("// again\n");
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes.size(), 3u) << "asked once: no more questions";
  EXPECT_TRUE(dir.Read("BIG.POV") == "// again\n// mine\n" + file) << "the rest follows the new text";

  ui.AnswerInput("copy.pov");
  ClickButton("Command6");
  ClickButton("Command7");
  EXPECT_TRUE(dir.Read("COPY.POV") == "// again\n// mine\n" + file) << "a copy under a new name keeps it too";

  // The temporary stream closes at the end of this statement, so the added bytes are on disk
  // before the next click.
  std::ofstream(dir.path() + "/BIG.POV", std::ios::app) << "more";
  ui.AnswerInput("big.pov");
  ClickButton("Command6");
  // Two answers for one click: the save is expected to ask first and then to bring up the warning
  // checked as boxes[4].
  ui.Answer(1);
  ui.Answer(1);
  ClickButton("Command7");
  ASSERT_EQ(ui.boxes.size(), 5u);
  EXPECT_EQ(ui.boxes[4], (headless::BoxRecord{"Cannot write " + dir.path() + "/BIG.POV:\r\n" + dir.path() +
                                                  "/BIG.POV changed on disk since it was loaded: its unread rest "
                                                  "cannot be kept.\r\nRENAME to save the editor's text alone under "
                                                  "another name.",
                                              0, "WARNING", true}))
      << "a rest that changed is not mixed with the text";
  // The refused save must leave the other program's bytes in place, "more" included.
  EXPECT_TRUE(dir.Read("BIG.POV") == "// again\n// mine\n" + file + "more");

  // The edits are not lost: under another name the text alone is kept, after a question.
  ui.AnswerInput("mine.pov");
  // The name is new, yet the question still comes, because the rest would have to be read from
  // BIG.POV, which has changed.
  ClickButton("Command6");
  ui.Answer(2);
  ClickButton("Command7");
  const headless::BoxRecord alone{dir.path() + "/BIG.POV changed on disk since it was loaded: its rest cannot be "
                                  "kept.\r\nWrite the editor's text alone to MINE.POV?",
                                  257, "WARNING", true};
  ASSERT_EQ(ui.boxes.size(), 6u);
  EXPECT_EQ(ui.boxes[5], alone);
  EXPECT_FALSE(plat::FileExists(dir.path() + "/MINE.POV")) << "Cancel writes nothing";
  ui.Answer(1);
  ClickButton("Command7");
  ASSERT_EQ(ui.boxes.size(), 7u);
  EXPECT_EQ(ui.boxes[6], alone);
  std::string_view part = std::string_view(file).substr(0, workfiles::kLoadLimit);
  part = part.substr(0, part.rfind('\n') + 1);
  // The two typed lines and the loaded part, with nothing of the rest after them.
  EXPECT_TRUE(dir.Read("MINE.POV") == "// again\n// mine\n" + std::string(part));
}

// A file the editor holds nothing of (its first line is longer than the
// editor holds, or it starts with a Ctrl-Z) saves as it was: the empty text
// puts no line end before the rest.
TEST_F(EditorLoad, AFileLoadedAsAnEmptyTextSavesAsItWas) {
  const std::string files[] = {std::string(workfiles::kLoadLimit + 10, 'x') + "\n", "\x1a" "tail\r\n"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file.size());
    // This answer is for the advice at load; the one after the text check is for the question at
    // save.
    ui.Answer(1);
    OpenEditor("BIG.POV", file);
    ASSERT_EQ(Text1().Text(), "");
    ui.Answer(1);
    ClickButton("Command7");
    // A line end added to the empty text would show up here as extra bytes at the start of the
    // file.
    EXPECT_TRUE(dir.Read("BIG.POV") == file);
    workfiles::Filexxx().Unload();
  }
}

// The file is known by its device and inode: a link to it, or the file
// reached through a link, is the same file.
TEST_F(EditorLoad, TheQuestionHoldsForTheFileUnderAnyName) {
  const std::string file = "a\r\n\x1a" "rest";
  dir.Write("BIG.POV", file);
  ASSERT_EQ(symlink("BIG.POV", (dir.path() + "/LINK.POV").c_str()), 0);
  for (const char* loadedAs : {"BIG.POV", "LINK.POV"}) {
    SCOPED_TRACE(loadedAs);
    ui.boxes.clear();
    ui.Answer(1);
    // With nullptr the directory is left as it stands, so the load reads the file written above,
    // directly or through the link.
    OpenEditor(loadedAs, nullptr);
    // Each turn renames to the other name of the same file. The std::string makes this a
    // comparison of characters and not of pointers.
    ui.AnswerInput(loadedAs == std::string("BIG.POV") ? "link.pov" : "big.pov");
    ClickButton("Command6");
    ui.Answer(2);
    ClickButton("Command7");
    // The advice at load and the question at save. RENAME adds no box, though the name it is given
    // already exists, because that name leads to the loaded file.
    ASSERT_EQ(ui.boxes.size(), 2u);
    // Saved under the link's name, the question names where it leads.
    const std::string& savedAs = workfiles::Filexxx().caption;
    const std::string linkLine = savedAs == "LINK.POV" ? "\r\nThe link " + dir.path() + "/LINK.POV leads to " +
                                                             dir.path() + "/BIG.POV: that file is written."
                                                       : "";
    EXPECT_EQ(ui.boxes[1].text,
              savedAs + " was not loaded whole.\r\nWrite the editor's text over its loaded part?" + linkLine);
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
    // Plays the other program: it gets the full path and runs between the load and the first save.
    std::function<void(const std::string&)> change;
    std::string question;
  } cases[] = {
      {"appended to", true, [&](const std::string& p) { std::ofstream(p, std::ios::app) << "more"; },
       "SCENE.POV was changed on disk since it was loaded."},
      {"replaced by a rename", true,
       [&](const std::string& p) {
         // The stream has to be closed before the rename, and it is, at the end of this statement.
         // The rename then puts a different file, with its own inode, under the old name.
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
    // Clears away the file of the case before, so the last case really finds none at its load.
    // When there is nothing to remove, the call just fails and the result is ignored.
    std::remove(path.c_str());
    if (c.existsAtLoad) OpenEditor("SCENE.POV", "mine\r\n");
    else OpenEditor("SCENE.POV", nullptr);
    c.change(path);
    std::string before = dir.Read("SCENE.POV");
    ui.Answer(2);
    ClickButton("Command7");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{c.question + "\r\nWrite the editor's text over it?", 257,
                                                "WARNING", true}));
    EXPECT_EQ(dir.Read("SCENE.POV"), before) << "Cancel writes nothing";
    // Cancel settles nothing, so the same save asks again. This is the second box, and the third
    // click below must not add another.
    ui.Answer(1);
    ClickButton("Command7");
    // In the last case nothing was typed, and an empty text with no rest after it is saved as a
    // single CR LF.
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
            "SAVE FILE keeps the rest of the file after the text.");
  EXPECT_EQ(ui.boxes[0].title, "ADVICE");
  ui.Answer(1);
  ClickButton("Command7");
  // The rest starts at the Ctrl-Z itself and goes back byte for byte, so "tail" gets no line end
  // although it has none.
  EXPECT_EQ(dir.Read("Z.POV"), std::string("a\r\n\x1a" "tail")) << "the Ctrl-Z and what follows it are kept";
}

TEST_F(EditorLoad, AMissingFileOpensEmptyAsANewFile) {
  OpenEditor("NEW.POV", nullptr);
  EXPECT_EQ(Text1().Text(), "");
  EXPECT_TRUE(ui.boxes.empty());
  // The line is typed without Enter and the text holds no line end to copy, so the save ends it
  // with CR LF.
  Text1().Type("sphere{}");
  ClickButton("Command7");
  EXPECT_EQ(dir.Read("NEW.POV"), "sphere{}\r\n");
}

TEST_F(EditorLoad, AnUnreadableFileIsReportedAndSaveAsksBeforeReplacingIt) {
  // A directory cannot be read as a file by root either, whereas a file without read permission
  // could be, so the test gives the same result for every user.
  ASSERT_EQ(mkdir((dir.path() + "/DIR.POV").c_str(), 0755), 0);
  ui.Answer(1);
  OpenEditor("DIR.POV", nullptr);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"Cannot read " + dir.path() + "/DIR.POV:\r\nNot a regular file but a directory",
                                              0, "WARNING", true}));
  EXPECT_EQ(ui.boxes[0].beeped, true) << "a failure comes after a beep";
  EXPECT_EQ(Text1().Text(), "");
  ui.Answer(2);
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes.back().text, "DIR.POV was not loaded whole.\r\nWrite the editor's text over the whole file?");
}

TEST_F(EditorLoad, OpenedAtALineTheCaretStandsAtItsStart) {
  struct Case {
    const char* what;
    std::string file;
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
    // EditSceneAtLine gets only a file name, so the directory has to be set first.
    RAY::Img_Path = dir.path();
    dir.Write("AT.POV", c.file);
    workfiles::EditSceneAtLine("AT.POV", c.line);
    EXPECT_TRUE(workfiles::Filexxx().Visible());
    EXPECT_EQ(workfiles::Filexxx().caption, "AT.POV");
    EXPECT_EQ(Text1().SelStart(), c.caret);
    EXPECT_EQ(Text1().SelLength(), 0u);
    // The text box must hold the focus so that typing goes in at the caret straight away.
    EXPECT_EQ(workfiles::Filexxx().Focused(), &Text1());
    workfiles::Filexxx().Unload();
  }
}

}  // namespace
