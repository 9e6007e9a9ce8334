#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/screen/grid.h"
#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;

// The cells of a box on the screen, found by the row of its title.
struct BoxCells {
  int top, left, bottom, right;
};

// A scene in an image directory that POVRAY.DEF names, the panel started beside it.
class ScreenSizesTerminal : public TerminalTest {
 protected:
  ScreenSizesTerminal() {
    mkdir((dir.path() + "/scenes").c_str(), 0755);
    dir.Write("scenes/ball.pov", "sphere { 0, 1 }\n");
    dir.Write("POVRAY.DEF", "+l" + dir.path() + "/scenes \r\n+l" + dir.path() + "/scenes \r\n");
  }
  term::TmuxSession& S() { return *session_; }
  void Click(int row, int col) { ASSERT_TRUE(S().Click(row, col)) << S().Dump(); }
  void Gone(const std::string& text) {
    EXPECT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return !t.Find(text); })) << S().Dump();
  }
  // F1, the box whose line shows, and Enter to close it.
  void F1Shows(const std::string& line) {
    S().Keys("F1");
    ASSERT_TRUE(S().WaitForText(line)) << S().Dump();
    S().Keys("Enter");
    Gone(line);
  }
  // The box whose title row holds the title: its corners' rows and columns.
  std::optional<BoxCells> BoxAround(const std::string& title) {
    auto at = S().Find(" " + title + " ");
    if (!at) return std::nullopt;
    std::vector<std::string> rows = S().Screen();
    std::u32string top = Cells(rows[static_cast<size_t>(at->row)]);
    int left = at->col, right = at->col;
    while (left > 0 && top[static_cast<size_t>(left)] != U'╔') --left;
    while (right + 1 < static_cast<int>(top.size()) && top[static_cast<size_t>(right)] != U'╗') ++right;
    auto cornerAt = [&](int row) {
      std::u32string cells = Cells(rows[static_cast<size_t>(row)]);
      return static_cast<size_t>(left) < cells.size() && cells[static_cast<size_t>(left)] == U'╚';
    };
    int bottom = at->row;
    while (bottom + 1 < static_cast<int>(rows.size()) && !cornerAt(bottom)) ++bottom;
    return BoxCells{at->row, left, bottom, right};
  }
  static std::u32string Cells(const std::string& utf8) { return look::ShownChars(utf8); }
  // The box stands in the middle of the form's cells, to a cell.
  void ExpectCentredOn(const BoxCells& box, int top, int left, int bottom, int right) {
    EXPECT_LE(std::abs((box.top - top) - (bottom - box.bottom)), 1) << S().Dump();
    EXPECT_LE(std::abs((box.left - left) - (right - box.right)), 1) << S().Dump();
  }
  // The scene on the work list and Edit: the editor on it.
  void EditTheScene(int editorTitleRow) {
    Click(15, 21);  // Br
    ASSERT_TRUE(WaitForCells(2, 35, "WORK FILES")) << S().Dump();
    Click(6, 12);   // ball.pov in the file list
    Click(7, 37);   // Add
    Click(7, 50);   // the work list's first row
    Click(15, 38);  // Edit
    ASSERT_TRUE(WaitForCells(editorTitleRow, 35, "ball.pov")) << S().Dump();
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ScreenSizesTerminal, At80x24TheWorkFilesFormTheEditorAndItsBoxesByKeysAndMouse) {
  term::TmuxSession& s = StartPanel(80, 24);
  EXPECT_EQ(s.Find("ORVALENT 1.2"), (term::Pos{0, 34}));
  EXPECT_EQ(s.Screen()[23], "║  └──────────┘   └──────────┘   └──────────┘             └──────┘   └───────┘ ║");
  EditTheScene(1);  // the editor moved up a row, its border whole
  EXPECT_EQ(s.Screen()[23].substr(0, 3), "╚");
  EXPECT_TRUE(s.Find(" F1 Keys  Ctrl+F Find  Ctrl+G Line  Ctrl+Z Undo ")) << s.Dump();
  // Typed at the start of the text, where a click on its first line put the caret.
  Click(7, 2);
  s.Type("// hi\r");
  ASSERT_TRUE(s.WaitForText("│// hi")) << s.Dump();
  EXPECT_TRUE(WaitForCells(23, 62, " Line 2, Col 1 ═╝")) << "where the caret is, in the border kept at 80x24";
  // Its keys, all of them on 24 rows, and OK clicked.
  s.Keys("F1");
  ASSERT_TRUE(s.WaitForText("Shift+middle click     paste the terminal's selection")) << s.Dump();
  EXPECT_TRUE(s.Find("Arrows, PgUp, PgDn     move the caret")) << s.Dump();
  auto ok = s.Find("[ OK ]");
  ASSERT_TRUE(ok) << s.Dump();
  Click(ok->row, ok->col + 2);
  Gone("Shift+middle click");
  Click(4, 5);  // SAVE FILE
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession&) {
    return ReadFile(dir.path() + "/scenes/ball.pov") == "// hi\nsphere { 0, 1 }\n";
  })) << s.Dump();
  Click(4, 66);  // Return to Control
  ASSERT_TRUE(WaitForCells(0, 34, "ORVALENT 1.2")) << s.Dump();
  EXPECT_TRUE(s.WaitForText("│ball.pov")) << s.Dump();
}

TEST_F(ScreenSizesTerminal, At80x25EveryFormShowsItsKeysInItsBottomBorderAndF1AnswersOnEach) {
  term::TmuxSession& s = StartPanel();
  EXPECT_EQ(s.Screen()[24], "╚══════════════════════ F1 Help  F2 Last run  F3 Preview ══════════════════════╝");
  F1Shows("Orvalent Help");

  Click(10, 13);  // Browse under the library paths
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS")) << s.Dump();
  EXPECT_EQ(s.Find(" F1 Help "), (term::Pos{20, 35})) << s.Dump();
  F1Shows("LIBRARY PATHS Help");
  Click(18, 40);  // Return to Control
  ASSERT_TRUE(WaitForCells(24, 23, " F1 Help  F2 Last run  F3 Preview ")) << s.Dump();

  Click(15, 21);  // Br
  ASSERT_TRUE(s.WaitForText("WORK FILES")) << s.Dump();
  EXPECT_EQ(s.Find(" F1 Help "), (term::Pos{21, 36})) << s.Dump();
  F1Shows("WORK FILES Help");
  Click(19, 40);  // Return to Control
  ASSERT_TRUE(WaitForCells(24, 23, " F1 Help  F2 Last run  F3 Preview ")) << s.Dump();

  EditTheScene(2);
  EXPECT_EQ(s.Find(" F1 Keys  Ctrl+F Find  Ctrl+G Line  Ctrl+Z Undo "), (term::Pos{24, 2})) << s.Dump();
  EXPECT_EQ(s.Find(" Line 1, Col 1 "), (term::Pos{24, 62})) << s.Dump();
  F1Shows("Shift+middle click     paste the terminal's selection");
  Click(5, 66);  // Return to Control
  ASSERT_TRUE(WaitForCells(24, 23, " F1 Help  F2 Last run  F3 Preview ")) << s.Dump();

  s.Keys("F2");
  ASSERT_TRUE(s.WaitForText("═ Last run ═")) << s.Dump();
  EXPECT_EQ(s.Find(" F1 Keys  Esc Close "), (term::Pos{23, 30})) << s.Dump();
  F1Shows("Shift+drag             select for the terminal to copy");
  EXPECT_TRUE(s.Find("═ Last run ═")) << "F1 leaves the view up\n" << s.Dump();
  s.Keys("Escape");
  Gone("═ Last run ═");

  Click(22, 72);  // About
  ASSERT_TRUE(s.WaitForText("About Orvalent 1.2")) << s.Dump();
  EXPECT_EQ(s.Find(" F1 Keys  Enter OK "), (term::Pos{19, 30})) << s.Dump();
  F1Shows("The panel beside it    the panel, in front of the box");
  Click(17, 38);  // OK
  Gone("About Orvalent 1.2");
}

TEST_F(ScreenSizesTerminal, At120x40TheDesktopStandsCentredAndEachBoxOnItsForm) {
  term::TmuxSession& s = Launch("", dir.path(), 120, 40);
  ASSERT_TRUE(WaitForCells(7, 54, "ORVALENT 1.2")) << s.Dump();
  std::vector<std::string> screen = s.Screen();
  for (int row : {0, 6, 32, 39}) EXPECT_EQ(screen[static_cast<size_t>(row)], "") << row << s.Dump();
  EXPECT_EQ(screen[31].substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(s.Find("╚══"), (term::Pos{31, 20})) << s.Dump();

  Click(7 + 22, 20 + 61);  // Help, on the centred panel
  ASSERT_TRUE(s.WaitForText("Orvalent Help")) << s.Dump();
  auto help = BoxAround("Orvalent Help");
  ASSERT_TRUE(help) << s.Dump();
  ExpectCentredOn(*help, 7, 20, 31, 99);
  // Where it stands at 80x25 (2, 12), moved with the desktop.
  EXPECT_EQ((term::Pos{help->top, help->left}), (term::Pos{9, 32}));
  Click(help->bottom - 1, (help->left + help->right) / 2);  // OK
  Gone("Orvalent Help");

  Click(7 + 10, 20 + 13);  // Browse under the library paths
  ASSERT_TRUE(WaitForCells(10, 53, "LIBRARY PATHS")) << s.Dump();
  Click(10 + 1 + 10, 23 + 1 + 55);  // its Help
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS Help")) << s.Dump();
  auto dirHelp = BoxAround("LIBRARY PATHS Help");
  ASSERT_TRUE(dirHelp) << s.Dump();
  ExpectCentredOn(*dirHelp, 10, 23, 27, 96);
  s.Keys("Enter");
  Gone("LIBRARY PATHS Help");
  Click(10 + 1 + 14, 23 + 1 + 36);  // Return to Control
  ASSERT_TRUE(WaitForCells(7, 54, "ORVALENT 1.2")) << s.Dump();
  EXPECT_FALSE(s.Find("LIBRARY PATHS")) << s.Dump();
}

}  // namespace
