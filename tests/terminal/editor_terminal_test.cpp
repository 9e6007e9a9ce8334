#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

const std::string kScene =
    "camera { location <0, 2, -3> }\r\n"
    "sphere { <0, 1, 2>, 2 }\r\n"
    "light_source { <2, 4, -3> color White }\r\n";

// On the editor: its buttons' caption row and the text's first cell.
constexpr int kButtons = 5, kTextRow = 8, kTextCol = 2;
constexpr int kSaveCol = 5, kRenameCol = 16, kCutCol = 28, kCopyCol = 35, kPasteCol = 42, kCancelCol = 51,
              kReturnCol = 66;

class EditorTerminal : public TerminalTest {
 protected:
  // The panel, with the scenes in a directory of their own as the image directory.
  term::TmuxSession& StartWithScene(const std::string& name, const std::string& bytes,
                                    const std::string& termName = "tmux-256color", const std::string& before = "") {
    WriteScene(name, bytes);
    Launch(before, dir.path(), 80, 25, termName);
    EXPECT_TRUE(session_->WaitForText("About")) << session_->Dump();
    return *session_;
  }
  // The state letter of the process whose id the file holds: T when stopped.
  char ProcessState(const std::string& pidFile) const {
    std::string pid = dir.Read(pidFile);
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t end = all.rfind(')');
    return end == std::string::npos || end + 2 >= all.size() ? '?' : all[end + 2];
  }
  bool WaitForFile(const std::string& name, const std::string& bytes) const {
    return session_->WaitFor([&](const term::TmuxSession&) { return dir.Read(name) == bytes; });
  }
  bool WaitForLine(int row, const std::string& text) const {
    return session_->WaitFor([&](const term::TmuxSession& t) {
      return t.Screen()[static_cast<size_t>(row)].compare(kTextCol + 4, text.size(), text) == 0;
    });
  }
};

// Row texts hold "║│" before the text: 6 bytes for 2 cells, so the text's
// first character is at byte kTextCol + 4.
TEST_F(EditorTerminal, MouseSelectCutPasteSaveRenameAndReturn) {
  term::TmuxSession& s = StartWithScene("BALL.POV", kScene);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow + 1, "sphere { <0, 1, 2>, 2 }")) << s.Dump();

  ASSERT_TRUE(s.Drag(kTextRow + 1, kTextCol, kTextRow + 1, kTextCol + 6));  // "sphere"
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CellAt(9, 7).bg == TrueColour(1); })) << s.Dump();
  EXPECT_EQ(s.CellAt(kTextRow + 1, kTextCol + 6).bg, TrueColour(6)) << "selected up to the release";
  ASSERT_TRUE(s.Click(kButtons, kCutCol));
  ASSERT_TRUE(WaitForLine(kTextRow + 1, " { <0, 1, 2>, 2 }")) << s.Dump();
  s.Keys("Down");  // the caret stood where the cut text began
  ASSERT_TRUE(s.Click(kButtons, kPasteCol));
  ASSERT_TRUE(WaitForLine(kTextRow + 2, "spherelight_source")) << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kSaveCol));
  const std::string edited =
      "camera { location <0, 2, -3> }\r\n { <0, 1, 2>, 2 }\r\nspherelight_source { <2, 4, -3> color White }\r\n";
  EXPECT_TRUE(WaitForFile("scenes/BALL.POV", edited)) << dir.Read("scenes/BALL.POV");

  ASSERT_TRUE(s.Click(kButtons, kRenameCol));
  ASSERT_TRUE(s.WaitForText("File Name")) << s.Dump();
  EXPECT_TRUE(s.Find("New Name: "));
  s.Type("  scene2.pov ");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText(" SCENE2.POV ")) << s.Dump();
  EXPECT_FALSE(s.Find("File Name"));
  s.Keys("BTab Enter");  // the focus is back in the text: from there to SAVE FILE, by keys
  EXPECT_TRUE(WaitForFile("scenes/SCENE2.POV", edited)) << s.Dump();
  EXPECT_EQ(dir.Read("scenes/BALL.POV"), edited);

  ASSERT_TRUE(s.Click(kButtons, kReturnCol));
  EXPECT_TRUE(WaitForCells(15, 7, "SCENE2.POV")) << s.Dump();
  EXPECT_TRUE(s.Find("ORVALENT 1.2"));
}

TEST_F(EditorTerminal, KeysSelectCutAndPasteAndACancelledRenameChangesNothing) {
  term::TmuxSession& s = StartWithScene("UNIX.POV", "one\ntwo\tx\n");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "UNIX.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow, "one")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 1, "two     x")) << "a bare line feed breaks the line, a tab reaches the next stop\n"
                                                << s.Dump();
  s.Keys("S-Right S-Right S-Right");
  s.Keys("Tab Enter");  // CUT, and the focus is back in the text
  ASSERT_TRUE(WaitForLine(kTextRow, "   ")) << s.Dump();
  s.Keys("Down Down End");
  s.Type("<");
  s.Keys("Enter");  // a line feed alone, as the file's lines end
  s.Keys("Tab Tab Tab Enter");  // PASTE
  ASSERT_TRUE(WaitForLine(kTextRow + 3, "one")) << s.Dump();
  s.Keys("BTab");  // back from the text to SAVE FILE
  s.Keys("Enter");
  EXPECT_TRUE(WaitForFile("scenes/UNIX.POV", "\ntwo\tx\n<\none\n"))
      << "the last line ends as the file's lines do\n" << dir.Read("scenes/UNIX.POV");

  s.Keys("BTab BTab Enter");  // the focus is back in the text after SAVE FILE: to RENAME
  ASSERT_TRUE(s.WaitForText("New Name: ")) << s.Dump();
  s.Type("other.pov");
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find("File Name"); })) << s.Dump();
  EXPECT_TRUE(s.Find(" UNIX.POV "));
}

// Debian's textures.inc, 35 KB of LF lines, opens whole: Ctrl+End shows
// its last lines, and the bottom border the line after them.
TEST_F(EditorTerminal, TexturesIncludeOpensWholeAndCtrlEndShowsItsEnd) {
  std::ifstream in("/usr/share/povray-3.7/include/textures.inc", std::ios::binary);
  std::string textures((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (textures.empty()) GTEST_SKIP() << "Debian's povray include files are not installed";
  const long lines = std::count(textures.begin(), textures.end(), '\n');
  term::TmuxSession& s = StartWithScene("textures.inc", textures);
  ASSERT_TRUE(s.Click(15, 22));  // Br
  ASSERT_TRUE(s.WaitForText("WORK FILES")) << s.Dump();
  ASSERT_TRUE(s.Click(6, 12));  // the file list's first row
  ASSERT_TRUE(s.Click(7, 37));  // Add: an include file may be edited, not traced
  ASSERT_TRUE(s.WaitForText("It may be edited,but not traced.")) << s.Dump();
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find("ADVICE"); })) << s.Dump();
  ASSERT_TRUE(s.Click(7, 50));   // the work list's entry
  ASSERT_TRUE(s.Click(15, 37));  // Edit
  ASSERT_TRUE(s.WaitForText("Line 1, Col 1")) << s.Dump();
  ASSERT_TRUE(s.Find(" textures.inc "));
  ASSERT_FALSE(s.Find("ADVICE")) << "no notice of a part load\n" << s.Dump();
  s.Keys("C-End");
  ASSERT_TRUE(s.WaitForText("Line " + std::to_string(lines + 1) + ", Col 1")) << s.Dump();
  const std::vector<std::string> screen = s.Screen();
  auto row = std::find_if(screen.begin(), screen.end(), [](const std::string& r) {
    return r.find("#version Textures_Inc_Temp;") != std::string::npos;
  });
  ASSERT_NE(row, screen.end()) << s.Dump();
  ASSERT_NE(row + 1, screen.end());
  EXPECT_EQ((row + 1)->compare(kTextCol + 4, 5, "#end "), 0) << "its last line\n" << s.Dump();
}

// Under xterm's own description, too.
TEST_F(EditorTerminal, ADragSelectsInAnXtermToo) {
  term::TmuxSession& s = StartWithScene("BALL.POV", kScene, "xterm-256color");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  ASSERT_TRUE(s.Drag(kTextRow, kTextCol + 9, kTextRow + 1, kTextCol + 3));
  ASSERT_TRUE(s.Click(kButtons, 35));  // COPY
  ASSERT_TRUE(s.Click(kTextRow + 2, kTextCol));
  ASSERT_TRUE(s.Click(kButtons, kPasteCol));
  EXPECT_TRUE(WaitForLine(kTextRow + 2, "location <0, 2, -3> }")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 3, "sphlight_source")) << s.Dump();
}

// urxvt's own bytes for Ctrl and Shift with the caret keys, under its own
// description: they move and select as xterm's do, and a paste after
// Ctrl+End lands at the end.
TEST_F(EditorTerminal, RxvtsCtrlAndShiftKeysMoveAndSelect) {
  term::TmuxSession& s = StartWithScene("BALL.POV", kScene, "rxvt-unicode-256color");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  s.Type("\x1bOc");  // Ctrl+Right
  s.Type("X");
  s.Type("\x1bOd");  // Ctrl+Left, twice
  s.Type("\x1bOd");
  s.Type("Y");
  ASSERT_TRUE(WaitForLine(kTextRow, "Ycamera X{ location <0, 2, -3> }")) << s.Dump();
  s.Type("\x1b[8$");  // Shift+End
  ASSERT_TRUE(s.Click(kButtons, 35));  // COPY
  s.Type("\x1b[8^");  // Ctrl+End
  ASSERT_TRUE(s.Click(kButtons, kPasteCol));
  EXPECT_TRUE(WaitForLine(kTextRow + 3, "camera X{ location <0, 2, -3> }")) << s.Dump();
  s.Type("\x1b[7^");  // Ctrl+Home
  s.Type("H");
  ASSERT_TRUE(WaitForLine(kTextRow, "HYcamera")) << s.Dump();
  s.Type("\x1b[8@");  // Ctrl+Shift+End
  s.Type("Z");
  EXPECT_TRUE(WaitForLine(kTextRow, "HZ ")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 1, "   ")) << "the rest was selected and replaced\n" << s.Dump();
}

// Without colours the selection shows in reverse video: a selected tab that
// the view's right edge cuts keeps it off the scroll bar and the frames.
TEST_F(EditorTerminal, ASelectedTabAtTheViewsEdgeWithoutColours) {
  term::TmuxSession& s = StartWithScene("TAB.POV", std::string(72, 'x') + "\tY\r\n", "vt100");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "TAB.POV"));
  s.Keys("End S-Home");
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CellAt(kTextRow, 75).reverse; })) << s.Dump();
  // Beyond the selection, each cell as on a row with nothing selected: the
  // text's frame reversed for the focus, the rest plain.
  for (int col = 76; col < 80; ++col)
    EXPECT_EQ(s.CellAt(kTextRow, col).reverse, s.CellAt(kTextRow + 1, col).reverse) << col << s.Dump();
  EXPECT_TRUE(s.CellAt(kTextRow, 77).reverse) << "the focused text's frame";
  EXPECT_FALSE(s.CellAt(kTextRow, 76).reverse) << "the scroll bar";
}

TEST_F(EditorTerminal, TheWheelAndTheScrollBarScrollALongFile) {
  std::string file;
  for (int k = 0; k < 60; ++k) file += "line " + std::to_string(k) + "\r\n";
  term::TmuxSession& s = StartWithScene("LONG.POV", file);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "LONG.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow, "line 0")) << s.Dump();
  ASSERT_TRUE(s.Wheel(kTextRow + 3, kTextCol + 3, false));
  ASSERT_TRUE(WaitForLine(kTextRow, "line 3")) << s.Dump();
  ASSERT_TRUE(s.Click(21, 76));  // the vertical bar's down arrow
  ASSERT_TRUE(WaitForLine(kTextRow, "line 4")) << s.Dump();
  s.Keys("PageDown");  // the caret, still on the first line, moves a page: into the view
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CursorPos() == term::Pos{18, 2}; }))
      << s.Dump();
  s.Keys("PageDown");  // and again: the view moves with it, the caret keeps its row
  EXPECT_TRUE(WaitForLine(21, "line 31")) << s.Dump();
  EXPECT_EQ(s.CursorPos(), (term::Pos{18, 2}));
  EXPECT_TRUE(s.CursorVisible());
}

// Tab-indented lines with every kind of line end, pasted marked and then
// as a terminal without marked pastes sends them: text, never keys (Tab
// would leave the text, and Enter press the button it reached).
TEST_F(EditorTerminal, APasteOfIndentedLinesIsTextWithOneBreakPerLineEnd) {
  term::TmuxSession& s = StartWithScene("NEW.POV", "");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "NEW.POV"));
  const std::string lines = "\tone {\r\n\t\ttwo\rthree\n}\t";
  for (bool marked : {true, false}) {
    s.Paste(lines, marked);
    s.Paste("\r\n", marked);
  }
  const std::string tab(8, ' ');
  ASSERT_TRUE(WaitForLine(kTextRow + 4, tab + "one {")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 1, tab + tab + "two")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 2, "three")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 3, "}       ")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 7, "}       ")) << s.Dump();
  EXPECT_TRUE(s.Find(" NEW.POV ")) << "still in the editor";
  ASSERT_TRUE(s.Click(kButtons, kSaveCol));
  const std::string saved = "\tone {\r\n\t\ttwo\r\nthree\r\n}\t\r\n";
  EXPECT_TRUE(WaitForFile("scenes/NEW.POV", saved + saved)) << dir.Read("scenes/NEW.POV");
}

// A long paste unmarked and cut over reads: the piece of tabs and line ends
// alone is part of it as well, never keys that leave the text.
TEST_F(EditorTerminal, AnUnmarkedPasteCutOverReadsIsTextToTheEnd) {
  term::TmuxSession& s = StartWithScene("NEW.POV", "");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "NEW.POV"));
  const std::string first = "\t// " + std::string(300, '=') + "\r\n";
  for (const std::string& piece : {first, std::string("\t\t\r\n"), std::string(" }")}) s.Type(piece);
  ASSERT_TRUE(WaitForLine(kTextRow + 2, " }")) << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kSaveCol));
  EXPECT_TRUE(WaitForFile("scenes/NEW.POV", first + "\t\t\r\n }\r\n")) << dir.Read("scenes/NEW.POV");
}

// Both thumbs follow the pointer while the button is held.
TEST_F(EditorTerminal, TheThumbsCanBeDragged) {
  std::string file = std::string(150, 'x') + "END\r\n";
  for (int k = 1; k < 60; ++k) file += "line " + std::to_string(k) + "\r\n";
  term::TmuxSession& s = StartWithScene("LONG.POV", file);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "LONG.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow + 1, "line 1")) << s.Dump();
  ASSERT_TRUE(s.Drag(22, 3, 22, 74));  // the horizontal thumb to the end of its track
  EXPECT_TRUE(WaitForCells(kTextRow, 72, "END")) << s.Dump();
  ASSERT_TRUE(s.Drag(22, 74, 22, 3));
  ASSERT_TRUE(s.Drag(9, 76, 20, 76));  // the vertical one
  EXPECT_TRUE(WaitForLine(kTextRow, "line 47")) << s.Dump();
  EXPECT_TRUE(WaitForLine(20, "line 59")) << s.Dump();
  ASSERT_TRUE(s.Drag(20, 76, 14, 76));
  EXPECT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CellAt(14, 76).ch == "\xe2\x96\x88"; }))
      << "the thumb stays where it was let go\n" << s.Dump();
}

// However the terminal groups its reports: a press and its first motion in
// one read select; a press and release in one read end the drag.
TEST_F(EditorTerminal, AQuickDragSelectsAndAClickEndsIt) {
  term::TmuxSession& s = StartWithScene("BALL.POV", kScene);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow, "camera")) << s.Dump();
  s.Paste("\x1b[<0;3;9M\x1b[<32;9;9M", false);  // press at the text's first cell, on to "camera" end
  s.Paste("\x1b[<0;9;9m", false);
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CellAt(kTextRow, 7).bg == TrueColour(1); })) << s.Dump();
  EXPECT_NE(s.CellAt(kTextRow, 8).bg, TrueColour(1));
  s.Paste("\x1b[<0;3;10M\x1b[<0;3;10m", false);  // a click on the next line
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CursorPos() == term::Pos{kTextRow + 1, 2}; }))
      << s.Dump();
  s.Paste("\x1b[<32;12;11M", false);  // a motion after it selects nothing
  s.Type("Q");
  ASSERT_TRUE(WaitForLine(kTextRow + 1, "Qsphere")) << s.Dump();
  EXPECT_NE(s.CellAt(kTextRow + 1, 4).bg, TrueColour(1));
  EXPECT_TRUE(WaitForLine(kTextRow, "camera {")) << "the first line whole\n" << s.Dump();
}

// A 16 MB scene edited at its start, at a line in its middle and at its end
// saves as those edits made to its bytes; a comment opened at its start
// colours its last line, and closed again leaves it code.
TEST_F(EditorTerminal, ASixteenMegabyteSceneEditedAtItsStartMiddleAndEndSavesByteExact) {
  std::string scene;
  int lines = 0;
  for (; scene.size() < (size_t{16} << 20); ++lines) scene += "sphere { <0, 1, " + std::to_string(lines) + ">, 1 }\n";
  term::TmuxSession& s = StartWithScene("BIG.POV", scene);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BIG.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow, "sphere { <0, 1, 0>, 1 }")) << s.Dump();
  // The last line stands on the row above the caret's, which is the empty
  // line after the file's last line end.
  auto lastLineLooks = [&](int fg, bool bold) {
    return s.WaitFor([&](const term::TmuxSession& t) {
      term::Cell cell = t.CellAt(t.CursorPos().row - 1, kTextCol);
      return t.Find(" Line " + std::to_string(lines + 1) + ", Col 1 ") && cell.ch == "s" && cell.fg == fg &&
             cell.bold == bold;
    });
  };
  s.Type("/*");
  ASSERT_TRUE(WaitForLine(kTextRow, "/*sphere")) << s.Dump();
  s.Keys("C-End");
  ASSERT_TRUE(lastLineLooks(TrueColour(11), false)) << "the last line in the comment\n" << s.Dump();
  s.Keys("C-Home DC DC");
  ASSERT_TRUE(WaitForLine(kTextRow, "sphere")) << s.Dump();
  s.Keys("C-End");
  ASSERT_TRUE(lastLineLooks(TrueColour(15), true)) << "its keyword a keyword again\n" << s.Dump();

  s.Type("Z");
  ASSERT_TRUE(s.WaitForText(" Line " + std::to_string(lines + 1) + ", Col 2 ")) << s.Dump();
  const int middle = lines / 2;
  s.Keys("C-g");
  ASSERT_TRUE(s.WaitForText("Line: ")) << s.Dump();
  s.Type(std::to_string(middle + 1));
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText(" Line " + std::to_string(middle + 1) + ", Col 1 ")) << s.Dump();
  s.Type("Y");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText(" Line " + std::to_string(middle + 2) + ", Col 1 ")) << s.Dump();
  s.Keys("C-Home");
  s.Type("X");
  ASSERT_TRUE(WaitForLine(kTextRow, "Xsphere")) << s.Dump();
  s.Keys("C-s");
  size_t middleStart = 0;
  for (int k = 0; k < middle; ++k) middleStart = scene.find('\n', middleStart) + 1;
  const std::string edited = "X" + scene.substr(0, middleStart) + "Y\n" + scene.substr(middleStart) + "Z\n";
  EXPECT_TRUE(WaitForFile("scenes/BIG.POV", edited)) << s.Dump();
}

TEST_F(EditorTerminal, FindGoToLineAndUndoRedoAfterCutPasteAndCancel) {
  term::TmuxSession& s = StartWithScene("BALL.POV", kScene);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow, "camera")) << s.Dump();
  s.Keys("C-f");
  ASSERT_TRUE(s.WaitForText("Find (a capital letter matches case): ")) << s.Dump();
  s.Type("sphere");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) {
    return !t.Find("Find (a capital letter matches case): ") && t.CellAt(kTextRow + 1, 2).bg == TrueColour(1) &&
           t.CellAt(kTextRow + 1, 7).bg == TrueColour(1);
  })) << s.Dump();
  EXPECT_NE(s.CellAt(kTextRow + 1, 8).bg, TrueColour(1));
  s.Keys("C-g");
  ASSERT_TRUE(s.WaitForText("Line: ")) << s.Dump();
  s.Type("3");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CursorPos() == term::Pos{kTextRow + 2, 2}; }))
      << s.Dump();
  s.Keys("S-Right S-Right S-Right S-Right S-Right");  // "light"
  ASSERT_TRUE(s.Click(kButtons, kCutCol));
  ASSERT_TRUE(WaitForLine(kTextRow + 2, "_source")) << s.Dump();
  s.Keys("C-z");
  ASSERT_TRUE(WaitForLine(kTextRow + 2, "light_source")) << "the CUT undone\n" << s.Dump();
  EXPECT_TRUE(s.Find(" BALL.POV ")) << "Ctrl-Z in the text does not suspend";
  s.Keys("C-y");
  ASSERT_TRUE(WaitForLine(kTextRow + 2, "_source")) << "and redone\n" << s.Dump();
  s.Keys("C-Home");
  ASSERT_TRUE(s.Click(kButtons, kPasteCol));
  ASSERT_TRUE(WaitForLine(kTextRow, "lightcamera")) << s.Dump();
  s.Keys("C-z");
  ASSERT_TRUE(WaitForLine(kTextRow, "camera {")) << "the PASTE undone\n" << s.Dump();
  s.Keys("C-y");
  ASSERT_TRUE(WaitForLine(kTextRow, "lightcamera")) << "and redone\n" << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kCancelCol));
  ASSERT_TRUE(WaitForLine(kTextRow, "      ")) << s.Dump();
  s.Keys("C-z");
  EXPECT_TRUE(WaitForLine(kTextRow, "lightcamera")) << "the CANCEL undone, nothing suspended\n" << s.Dump();
}

// Started from a shell with job control, where a stop would stop it: on
// every part of the editor's form and in its boxes, Ctrl+Z never does.
TEST_F(EditorTerminal, CtrlZAfterSaveFileTheFindBoxAndTheReturnQuestionNeverStopsTheProgram) {
  WriteScene("BALL.POV", kScene);
  term::TmuxSession& s = StartFromShell(dir.path(), "orvalent.pid");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  auto running = [&](const char* where) {
    usleep(300 * 1000);
    EXPECT_NE(ProcessState("orvalent.pid"), 'T') << where;
    EXPECT_FALSE(s.Find("Stopped")) << where << "\n" << s.Dump();
  };
  s.Type("x");
  ASSERT_TRUE(WaitForLine(kTextRow, "xcamera")) << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kSaveCol));
  ASSERT_TRUE(WaitForFile("scenes/BALL.POV", "x" + kScene));
  s.Keys("C-z");
  ASSERT_TRUE(WaitForLine(kTextRow, "camera {")) << "the typing undone after SAVE FILE\n" << s.Dump();
  running("after SAVE FILE");
  s.Type("q");
  ASSERT_TRUE(WaitForLine(kTextRow, "qcamera")) << "the focus is back in the text\n" << s.Dump();

  s.Keys("C-f");
  ASSERT_TRUE(s.WaitForText("Find (a capital letter matches case): ")) << s.Dump();
  s.Type("sph");
  s.Keys("C-z");
  running("in the Find box");
  EXPECT_TRUE(s.Find("Find (a capital letter matches case): ")) << "the box is still up\n" << s.Dump();
  EXPECT_TRUE(s.Find("│qcamera")) << "nothing undone under the box\n" << s.Dump();
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) {
    return !t.Find("Find (a capital letter matches case): ") && t.CellAt(kTextRow + 1, 2).bg == TrueColour(1);
  })) << "sph found\n" << s.Dump();
  s.Keys("C-z");
  ASSERT_TRUE(WaitForLine(kTextRow, "camera {")) << "Ctrl+Z after Find undoes in the text\n" << s.Dump();

  s.Type("w");
  ASSERT_TRUE(WaitForLine(kTextRow, "wcamera")) << "the caret where the undone typing was\n" << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kReturnCol));
  ASSERT_TRUE(s.WaitForText("Return without saving?")) << s.Dump();
  s.Keys("C-z");
  running("in the Return question");
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find("WARNING"); })) << s.Dump();
  s.Keys("C-z");
  running("after Esc on the Return question");
  EXPECT_TRUE(WaitForLine(kTextRow, "camera {")) << "the w undone\n" << s.Dump();
  EXPECT_TRUE(s.Find(" BALL.POV ")) << s.Dump();
}

TEST_F(EditorTerminal, ReturnWithAChangedTextAsksFirst) {
  term::TmuxSession& s = StartWithScene("BALL.POV", kScene);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  s.Type("x");
  ASSERT_TRUE(WaitForLine(kTextRow, "xcamera")) << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kReturnCol));
  ASSERT_TRUE(s.WaitForText("The text of BALL.POV has changed and is not saved.")) << s.Dump();
  EXPECT_TRUE(s.Find("Return without saving?"));
  EXPECT_TRUE(s.Find("WARNING"));
  s.Keys("Enter");  // Cancel is the default
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find("WARNING"); })) << s.Dump();
  EXPECT_TRUE(s.Find(" BALL.POV ")) << "still in the editor";
  ASSERT_TRUE(s.Click(kButtons, kSaveCol));
  ASSERT_TRUE(WaitForFile("scenes/BALL.POV", "x" + kScene));
  ASSERT_TRUE(s.Click(kButtons, kReturnCol));
  EXPECT_TRUE(s.WaitForText("ORVALENT 1.2")) << "saved: no question\n" << s.Dump();
}

TEST_F(EditorTerminal, EnterInAnLfFileAddsOnlyALineFeed) {
  term::TmuxSession& s = StartWithScene("UNIX.POV", "one\ntwo\n");
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "UNIX.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow + 1, "two")) << s.Dump();
  s.Keys("End Enter");
  ASSERT_TRUE(WaitForLine(kTextRow + 2, "two")) << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kSaveCol));
  EXPECT_TRUE(WaitForFile("scenes/UNIX.POV", "one\n\ntwo\n")) << dir.Read("scenes/UNIX.POV");
}

}  // namespace

namespace {

// A name replaced throughout a scene with Ctrl+R, the caret's place in the
// border all along, Enter keeping the indent, Ctrl+S saving, and the whole
// Replace undone with one Ctrl+Z.
TEST_F(EditorTerminal, ReplaceANameThroughoutSaveWithCtrlSAndUndoItInOneStep) {
  const std::string scene =
      "#declare Ball = sphere { 0, 1 }\r\n"
      "object { Ball }\r\n"
      "  object { ball translate x }\r\n";
  term::TmuxSession& s = StartWithScene("BALL.POV", scene);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BALL.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow, "#declare Ball")) << s.Dump();
  EXPECT_EQ(s.Find(" Line 1, Col 1 "), (term::Pos{24, 62})) << s.Dump();

  s.Keys("C-r");
  ASSERT_TRUE(s.WaitForText("Replace (a capital letter matches case): ")) << s.Dump();
  s.Type("ball");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("Replace \"ball\" with: ")) << s.Dump();
  s.Type("Marble");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("\"ball\" is found 3 times.")) << s.Dump();
  EXPECT_TRUE(s.Find("[ Yes ]  [ No ]  [ Cancel ]")) << s.Dump();
  s.Keys("Enter");  // Yes, every one
  ASSERT_TRUE(WaitForLine(kTextRow + 2, "  object { Marble translate x }")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow, "#declare Marble = sphere")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 1, "object { Marble }")) << s.Dump();
  EXPECT_TRUE(s.WaitForText(" Line 3, Col 18 ")) << "the caret after the last one\n" << s.Dump();

  s.Keys("End");
  s.Keys("Enter");
  s.Type("x");
  ASSERT_TRUE(WaitForLine(kTextRow + 3, "  x")) << "the new line keeps the indent\n" << s.Dump();
  EXPECT_TRUE(s.WaitForText(" Line 4, Col 4 ")) << s.Dump();
  s.Keys("C-s");
  const std::string replaced =
      "#declare Marble = sphere { 0, 1 }\r\n"
      "object { Marble }\r\n"
      "  object { Marble translate x }\r\n"
      "  x\r\n";
  ASSERT_TRUE(WaitForFile("scenes/BALL.POV", replaced)) << s.Dump();

  s.Keys("C-z");  // the x
  s.Keys("C-z");  // the Enter and its indent
  ASSERT_TRUE(WaitForLine(kTextRow + 3, "      ")) << s.Dump();
  s.Keys("C-z");  // the whole Replace
  ASSERT_TRUE(WaitForLine(kTextRow, "#declare Ball = sphere")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 1, "object { Ball }")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 2, "  object { ball translate x }")) << s.Dump();
  s.Keys("C-s");
  EXPECT_TRUE(WaitForFile("scenes/BALL.POV", scene)) << s.Dump();

  // Match by match: No at the question, then each one shown selected.
  s.Keys("C-r");
  ASSERT_TRUE(s.WaitForText("Replace (a capital letter matches case): ")) << s.Dump();
  s.Type("Ball");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("Replace \"Ball\" with: ")) << s.Dump();
  s.Type("B");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("\"Ball\" is found 2 times.")) << "a capital letter: that case only\n" << s.Dump();
  s.Keys("Tab");
  s.Keys("Enter");  // No: ask at each one
  auto selected = [](int row, int col) {
    return [=](const term::TmuxSession& t) {
      return t.Find("Replace this one?") && t.CellAt(row, col).bg == TrueColour(1) && t.CellAt(row, col + 3).bg == TrueColour(1) &&
             t.CellAt(row, col + 4).bg != TrueColour(1);
    };
  };
  ASSERT_TRUE(s.WaitFor(selected(kTextRow, 11))) << s.Dump();
  EXPECT_TRUE(s.Find("Line 1: #declare Ball = sphere { 0, 1 }")) << "the box quotes the match's line\n" << s.Dump();
  s.Keys("Enter");  // Yes
  ASSERT_TRUE(s.WaitFor(selected(kTextRow + 1, 11))) << s.Dump();
  s.Keys("Escape");  // Cancel: stop here
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return !t.Find("Replace this one?"); })) << s.Dump();
  ASSERT_TRUE(WaitForLine(kTextRow, "#declare B = sphere")) << s.Dump();
  EXPECT_TRUE(WaitForLine(kTextRow + 1, "object { Ball }")) << s.Dump();
  s.Keys("C-z");
  EXPECT_TRUE(WaitForLine(kTextRow, "#declare Ball = sphere")) << s.Dump();
}

}  // namespace

namespace {

// A large scene cleared with CANCEL and put back with PASTE, again and
// again, fills undo's budget: a box says so the first time it drops a
// change, and not again in that visit.
TEST_F(EditorTerminal, UndosBudgetIsToldOnceWhenItFirstDropsAChange) {
  std::string scene;
  for (int k = 0; k < 400; ++k) scene += std::string(72, 'x') + "\r\n";
  term::TmuxSession& s = StartWithScene("BIG.POV", scene);
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "BIG.POV"));
  ASSERT_TRUE(WaitForLine(kTextRow, "xxxxxxxx")) << s.Dump();
  s.Keys("C-S-End");
  ASSERT_TRUE(s.WaitForText(" Line 401, Col 1 ")) << s.Dump();
  ASSERT_TRUE(s.Click(kButtons, kCopyCol));
  const std::string told = "Undo keeps the last 1 MiB of changes: from now on the oldest";
  // After a click, the box that it brought, or the text it left.
  auto after = [&](bool empty) {
    return s.WaitFor([&](const term::TmuxSession& t) {
      return t.Find(told) || (t.Screen()[kTextRow].find("xxxxxxxx") == std::string::npos) == empty;
    });
  };
  int clicks = 0, toldAt = 0;
  for (; clicks < 60 && (toldAt == 0 || clicks < toldAt + 6); ++clicks) {
    bool cancel = clicks % 2 == 0;
    ASSERT_TRUE(s.Click(kButtons, cancel ? kCancelCol : kPasteCol));
    ASSERT_TRUE(after(cancel)) << s.Dump();
    if (!s.Find(told)) continue;
    EXPECT_EQ(toldAt, 0) << "told only once\n" << s.Dump();
    toldAt = clicks + 1;
    EXPECT_TRUE(s.Find(" ADVICE ")) << s.Dump();
    s.Keys("Enter");
    ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return !t.Find(told); })) << s.Dump();
  }
  EXPECT_GT(toldAt, 10) << "told when the budget was passed, not before";
  EXPECT_LT(toldAt, 60) << s.Dump();
}

}  // namespace

namespace {

// The scene's colours as each kind of terminal paints them: with 256 or
// direct colours the true text-mode colours on the true brown, with 8 the
// dark ANSI ones (underlined where they run out) on the ANSI brown, which
// is a yellow; with NO_COLOR none at all. A brace without a mate beside the
// caret stands out in each.
TEST_F(EditorTerminal, SceneColoursAndAnUnmatchedBraceInEveryDepth) {
  struct Look { int fg; bool bold, underline; };
  struct Case {
    const char* term;
    const char* before;
    Look directive, string, number, keyword, comment, text;
    int ground, braceGround;
    bool braceReversed;
  };
  const int none = term::kDefaultColour;
  auto direct = [](int n) {
    look::Rgb c = look::TextModeRgb(n);
    return term::kRgbColour | c.r << 16 | (c.g + (n == 0)) << 8 | c.b;  // black goes as (0,1,0)
  };
  const Case cases[] = {
      {"tmux-256color", "",
       {TrueColour(14), false, false}, {TrueColour(10), false, false}, {TrueColour(15), false, false},
       {TrueColour(15), true, false}, {TrueColour(11), false, false}, {TrueColour(0), false, false},
       TrueColour(6), TrueColour(4), false},
      {"xterm-direct", "",
       {direct(14), false, false}, {direct(10), false, false}, {direct(15), false, false},
       {direct(15), true, false}, {direct(11), false, false}, {direct(0), false, false},
       direct(6), direct(4), false},
      {"xterm", "",
       {4, false, true}, {1, false, true}, {0, false, true}, {1, false, false}, {4, false, false},
       {0, false, false}, 3, 1, false},
      {"tmux-256color", "NO_COLOR=1 ",
       {none, false, false}, {none, false, false}, {none, false, false}, {none, false, false},
       {none, false, false}, {none, false, false}, none, none, true},
  };
  // Columns of the line: #declare 0, "s" 13, 1 17, box 19, A 23, // 25.
  const std::string line = "#declare A = \"s\" 1 box A // c";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + c.term);
    term::TmuxSession& s = StartWithScene("KINDS.POV", line + "\r\nunion {\r\n", c.term, c.before);
    ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "KINDS.POV"));
    s.Keys("Down End");
    ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return t.CursorPos().row == kTextRow + 1; })) << s.Dump();
    struct At { int col; Look look; const char* what; };
    const At cells[] = {{0, c.directive, "directive"}, {13, c.string, "string"}, {17, c.number, "number"},
                        {19, c.keyword, "keyword"},    {25, c.comment, "comment"}, {23, c.text, "text"}};
    for (const At& at : cells) {
      term::Cell cell = s.CellAt(kTextRow, kTextCol + at.col);
      EXPECT_EQ(cell.fg, at.look.fg) << at.what << "\n" << s.Dump();
      EXPECT_EQ(cell.bold, at.look.bold) << at.what;
      EXPECT_EQ(cell.underline, at.look.underline) << at.what;
      EXPECT_EQ(cell.bg, c.ground) << at.what;
      EXPECT_FALSE(cell.reverse) << at.what;
    }
    ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) {
      term::Cell brace = t.CellAt(kTextRow + 1, kTextCol + 6);
      return brace.ch == "{" && brace.bg == c.braceGround && brace.reverse == c.braceReversed;
    })) << "the brace with no mate\n" << s.Dump();
  }
}

}  // namespace
