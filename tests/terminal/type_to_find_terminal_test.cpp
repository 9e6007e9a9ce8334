// Finding an item in a list by typing its first letters, as a person does
// at a real terminal: in the directory list, the file list and an open
// combo list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

class TypeToFindTerminal : public TerminalTest {
 protected:
  bool WaitForRowWith(int row, const std::string& shown) const {
    return session_->WaitFor([&](const term::TmuxSession& s) {
      return s.Screen()[static_cast<size_t>(row)].find(shown) != std::string::npos;
    });
  }
  // The marked row of a list stands out: white on blue.
  bool WaitForMarked(int row, int col, const std::string& shown) const {
    return session_->WaitFor([&](const term::TmuxSession& s) {
      return s.Screen()[static_cast<size_t>(row)].find(shown) != std::string::npos &&
             s.CellAt(row, col).bg == TrueColour(1);
    });
  }
  void OpenLibraryPaths() {
    session_->Keys("Tab Tab Tab Tab Enter");  // "Browse" under the library paths
    ASSERT_TRUE(session_->WaitForText("LIBRARY PATHS")) << session_->Dump();
  }
};

// The directory list's rows start at screen row 7, column 5, with "/", one
// for each ancestor of the test's directory, then its subdirectories.
TEST_F(TypeToFindTerminal, LettersInTheDirectoryListReachADirectoryAndEnterOpensIt) {
  for (const char* name : {"Scenes", "shapes", "stones"}) mkdir((dir.path() + "/" + name).c_str(), 0755);
  std::string here = dir.RealPath();
  int first = 7 + static_cast<int>(std::count(here.begin(), here.end(), '/')) + 1;
  term::TmuxSession& s = StartPanel();
  ASSERT_NO_FATAL_FAILURE(OpenLibraryPaths());
  s.Type("s");  // either case: the first that begins with it
  ASSERT_TRUE(WaitForMarked(first, 5, "Scenes")) << s.Dump();
  s.Type("t");  // soon after: the prefix "st"
  ASSERT_TRUE(WaitForMarked(first + 2, 5, "stones")) << s.Dump();
  EXPECT_NE(s.CellAt(first, 5).bg, TrueColour(1)) << s.Dump();
  EXPECT_TRUE(WaitForRowWith(8, "│                           │")) << "a find opens nothing\n" << s.Dump();
  s.Keys("Enter");
  ASSERT_TRUE(WaitForRowWith(8, "│" + (here + "/stones").substr(0, 27) + "│")) << s.Dump();
  EXPECT_TRUE(WaitForRowWith(first, "stones")) << s.Dump();
  EXPECT_FALSE(s.Find("Scenes")) << s.Dump();
}

// A deep directory is reached from the root by a few letters, not by scrolling.
TEST_F(TypeToFindTerminal, TheTracersLibraryIsReachedFromTheRootByItsInitials) {
  const std::string library = "/usr/share/povray-3.7";
  struct stat st {};
  if (stat(library.c_str(), &st) != 0) GTEST_SKIP() << library << " is not installed";
  term::TmuxSession& s = StartPanel();
  ASSERT_NO_FATAL_FAILURE(OpenLibraryPaths());
  for (const char* typed : {"/", "usr", "sh", "povray-"}) {
    s.Type(typed);
    s.Keys("Enter");
  }
  EXPECT_TRUE(WaitForRowWith(8, "│" + library + "      │")) << s.Dump();
  EXPECT_TRUE(WaitForRowWith(10, "│   povray-3.7       │")) << s.Dump();
}

// A letter in the file list chooses the file as an arrow does, so Add takes it.
TEST_F(TypeToFindTerminal, ALetterInTheFileListChoosesTheFileThatAddTakes) {
  mkdir((dir.path() + "/scenes").c_str(), 0755);
  for (const char* name : {"BALL.POV", "CHESS.POV", "CUBE.POV"}) dir.Write(std::string("scenes/") + name, "");
  dir.Write("POVRAY.DEF", "+l/usr/share/povray/include \r\n+l" + dir.path() + "/scenes \r\n");
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(15, 22));  // "Browse" beside the work file
  ASSERT_TRUE(s.WaitForText("WORK FILES")) << s.Dump();
  s.Type("cu");
  ASSERT_TRUE(WaitForMarked(8, 11, "CUBE.POV")) << s.Dump();
  ASSERT_TRUE(s.Click(7, 37));  // "Add"
  EXPECT_TRUE(WaitForCells(7, 48, "CUBE.POV")) << "the work list's first entry\n" << s.Dump();
}

// An open drop-down list: a letter marks its item as the arrows do, the
// field keeps its text until Enter chooses.
TEST_F(TypeToFindTerminal, ALetterInAnOpenComboListMarksItsItemAndEnterChooses) {
  term::TmuxSession& s = StartPanel();
  s.Keys("Tab Tab Tab Tab Tab Tab F4");  // Dis_Cmb, opened
  ASSERT_TRUE(s.WaitForText("0 Autodetect")) << s.Dump();
  s.Type("o");
  ASSERT_TRUE(WaitForMarked(12, 29, "O TIGA/HERC 16")) << s.Dump();
  EXPECT_EQ(s.Find("Click Arrow"), (term::Pos{4, 29})) << s.Dump();
  s.Keys("Enter");
  EXPECT_TRUE(WaitForCells(4, 29, "O TIGA/HERC 16")) << s.Dump();
}

}  // namespace
