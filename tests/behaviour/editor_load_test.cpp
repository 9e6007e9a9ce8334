#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/editor_fixture.h"

namespace {

using testing_support::EditorTest;

class EditorLoad : public EditorTest {};

std::string Line(size_t length, char c = 'x') { return std::string(length, c) + "\r\n"; }

TEST_F(EditorLoad, WholeLinesUpToTheLimitEachWithCrLf) {
  const std::string twoHalves = Line(15997, 'a') + Line(15997, 'b');  // 31998 with line ends
  struct Case {
    const char* what;
    std::string file, text;
    bool cutShort;
  } cases[] = {
      {"31998 characters load whole", twoHalves, twoHalves, false},
      {"one line more is dropped, shorter lines after it too", twoHalves + "c\r\nd\r\n", twoHalves, true},
      {"a first line of 31996 fits", Line(31996), Line(31996), false},
      {"a first line of 31997 loads nothing", Line(31997), "", true},
      {"bare line feeds keep one line", "a\nb\n", "a\nb\n\r\n", false},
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

TEST_F(EditorLoad, APartLoadIsAdvisedAndSaveAsksBeforeWritingOverTheFile) {
  const std::string file = Line(20000) + Line(20000);
  ui.Answer(1);
  OpenEditor("BIG.POV", file);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "BIG.POV is longer than the editor holds;\r\n"
            "only its first 31998 characters were loaded.\r\n"
            "SAVE FILE will ask before it writes over the file.");
  EXPECT_EQ(ui.boxes[0].style, 0);
  EXPECT_EQ(ui.boxes[0].beeped, false) << "a notice comes without a beep";

  ui.Answer(2);
  ClickButton("Command7");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1], (headless::BoxRecord{"BIG.POV was not loaded whole.\r\n"
                                              "Write the editor's text over the whole file?",
                                              257, "WARNING", true}));
  EXPECT_EQ(ui.boxes[1].beeped, true);
  EXPECT_EQ(dir.Read("BIG.POV"), file) << "Cancel writes nothing";

  ui.Answer(1);
  ClickButton("Command7");
  EXPECT_EQ(dir.Read("BIG.POV"), Line(20000) + "\r\n");
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes.size(), 3u) << "once written, the file holds the text: no more questions";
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

TEST_F(EditorLoad, AMissingFileOpensEmptyAsANewFile) {
  OpenEditor("NEW.POV", nullptr);
  EXPECT_EQ(Text1().Text(), "");
  EXPECT_TRUE(ui.boxes.empty());
  Text1().Type("sphere{}");
  ClickButton("Command7");
  EXPECT_EQ(dir.Read("NEW.POV"), "sphere{}\r\n");
}

TEST_F(EditorLoad, AnUnreadableFileIsReportedAndSaveAsksBeforeReplacingIt) {
  ASSERT_EQ(mkdir((dir.path() + "/DIR.POV").c_str(), 0755), 0);
  ui.Answer(1);
  OpenEditor("DIR.POV", nullptr);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{"Cannot read " + dir.path() + "/DIR.POV:\r\nIs a directory",
                                              0, "WARNING", true}));
  EXPECT_EQ(ui.boxes[0].beeped, true) << "a failure comes after a beep";
  EXPECT_EQ(Text1().Text(), "");
  ui.Answer(2);
  ClickButton("Command7");
  EXPECT_EQ(ui.boxes.back().text, "DIR.POV was not loaded whole.\r\nWrite the editor's text over the whole file?");
}

}  // namespace
