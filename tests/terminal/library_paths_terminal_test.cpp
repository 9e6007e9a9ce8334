#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

class LibraryPathsTerminal : public TerminalTest {
 protected:
  // The directories must exist before a test launches the program. "my images" sorts before "my
  // includes", which fixes their rows in the list, and the blank in both names shows that paths
  // with blanks are written and shown whole. ".hidden" is there to be left out.
  LibraryPathsTerminal() {
    mkdir((dir.path() + "/my images").c_str(), 0755);
    mkdir((dir.path() + "/my includes").c_str(), 0755);
    mkdir((dir.path() + "/.hidden").c_str(), 0755);
  }
  // The panel's path boxes show the last 15 characters. The path must have at least that many:
  // with fewer, the start position wraps round and substr throws.
  static std::string Tail(const std::string& path) { return path.substr(path.size() - 15); }
  bool Gone(const std::string& text) const {
    return session_->WaitFor([&](const term::TmuxSession& s) { return !s.Find(text); });
  }
  // Waits for a box, then presses its default button.
  void Acknowledge(const std::string& text) {
    // A failed ASSERT in this helper returns from the helper only; the test that called it goes
    // on.
    ASSERT_TRUE(session_->WaitForText(text)) << session_->Dump();
    session_->Keys("Enter");
    ASSERT_TRUE(Gone(text)) << session_->Dump();
  }
  // The screen row of the test's directory in the directory list: the rows
  // start at screen row 7 with "/", one for each ancestor.
  int HereRow() const {
    // For a directory /tmp/x the count is 2, so the row is 9: "/" stands at 7, "tmp" at 8 and "x"
    // at 9. Its subdirectories follow from HereRow() + 1.
    std::string here = dir.RealPath();
    return 7 + static_cast<int>(std::count(here.begin(), here.end(), '/'));
  }
  bool WaitForRowWith(int row, const std::string& shown) const {
    return session_->WaitFor([&](const term::TmuxSession& s) {
      return s.Screen()[static_cast<size_t>(row)].find(shown) != std::string::npos;
    });
  }
  void DoubleClickOn(int row, const std::string& shown) {
    // The row is awaited first because the list is drawn anew after a directory is opened; a press
    // sent too early would land on the old list.
    ASSERT_TRUE(WaitForRowWith(row, shown)) << shown << "\n" << session_->Dump();
    ASSERT_TRUE(session_->DoubleClick(row, 10));
  }
};

TEST_F(LibraryPathsTerminal, BrowseChooseBothPathsAndWriteByMouse) {
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(10, 12));  // "Browse" under the library paths
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS")) << s.Dump();
  EXPECT_TRUE(s.Find("(•) Include"));
  EXPECT_FALSE(s.Find(".hidden"));
  EXPECT_EQ(s.CellAt(3, 34).bg, TrueColour(5)) << "the active title bar is magenta";

  DoubleClickOn(HereRow() + 2, "my includes");
  ASSERT_TRUE(WaitForRowWith(8, "│" + dir.RealPath().substr(0, 20))) << s.Dump();
  ASSERT_TRUE(s.Click(11, 33));  // "Image"
  ASSERT_TRUE(s.WaitForText("(•) Image")) << s.Dump();
  DoubleClickOn(HereRow(), "orvalent-test-");  // up to the start
  ASSERT_TRUE(s.WaitForText("my images")) << s.Dump();
  DoubleClickOn(HereRow() + 1, "my images");
  ASSERT_TRUE(WaitForRowWith(11, "│" + dir.RealPath().substr(0, 20))) << s.Dump();

  ASSERT_TRUE(s.Click(15, 35));  // "Write .DEF"
  ASSERT_TRUE(s.WaitForText("DEF File written!")) << s.Dump();
  EXPECT_EQ(dir.Read("POVRAY.DEF"),
            "+l" + dir.RealPath() + "/my includes \r\n+l" + dir.RealPath() + "/my images \r\n");
  s.Keys("Enter");
  ASSERT_TRUE(s.Click(15, 35));  // again: the file is there now
  ASSERT_TRUE(s.WaitForText("File already exists! Overwrite?")) << s.Dump();
  s.Keys("Escape");
  ASSERT_TRUE(Gone("Overwrite?")) << s.Dump();

  ASSERT_TRUE(s.Click(15, 58));  // "Help"
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS Help")) << s.Dump();
  EXPECT_TRUE(s.Find("Return to Control  Click on 'Return to Control'"));
  s.Keys("Enter");
  ASSERT_TRUE(Gone("LIBRARY PATHS Help")) << s.Dump();

  ASSERT_TRUE(s.Click(19, 40));  // "Return to Control"
  ASSERT_TRUE(s.WaitForText("ORVALENT 1.2")) << s.Dump();
  EXPECT_TRUE(WaitForCells(4, 8, Tail(dir.RealPath() + "/my includes"))) << s.Dump();
  EXPECT_TRUE(WaitForCells(7, 8, Tail(dir.RealPath() + "/my images"))) << s.Dump();
}

// Only the image directory chosen over a POVRAY.DEF that names both: the
// question shows the include directory kept, and OK writes it again.
TEST_F(LibraryPathsTerminal, WritingOnlyTheImageDirectoryKeepsTheIncludeDirectory) {
  dir.Write("POVRAY.DEF", "+l/usr/share/povray-3.7/include \r\n+l/old/images \r\n");
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(10, 12));  // "Browse" under the library paths
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS")) << s.Dump();
  ASSERT_TRUE(s.Click(11, 33));  // "Image"
  ASSERT_TRUE(s.WaitForText("(•) Image")) << s.Dump();
  DoubleClickOn(HereRow() + 1, "my images");
  ASSERT_TRUE(WaitForRowWith(11, "│" + dir.RealPath().substr(0, 20))) << s.Dump();
  ASSERT_TRUE(s.Click(15, 35));  // "Write .DEF"
  ASSERT_TRUE(s.WaitForText("File already exists! Overwrite?")) << s.Dump();
  EXPECT_TRUE(s.Find("Include: /usr/share/povray-3.7/include (kept: its box is empty)")) << s.Dump();
  EXPECT_TRUE(s.Find("Image:   " + dir.RealPath() + "/my images")) << s.Dump();
  auto ok = s.Find("[ OK ]");
  ASSERT_TRUE(ok) << s.Dump();
  ASSERT_TRUE(s.Click(ok->row, ok->col + 2));
  Acknowledge("DEF File written!");
  EXPECT_EQ(dir.Read("POVRAY.DEF"), "+l/usr/share/povray-3.7/include \r\n+l" + dir.RealPath() + "/my images \r\n");
  ASSERT_TRUE(s.Click(19, 40));  // "Return to Control"
  ASSERT_TRUE(s.WaitForText("ORVALENT 1.2")) << s.Dump();
  EXPECT_TRUE(WaitForCells(4, 8, Tail("/usr/share/povray-3.7/include"))) << s.Dump();
  EXPECT_TRUE(WaitForCells(7, 8, Tail(dir.RealPath() + "/my images"))) << s.Dump();
}

TEST_F(LibraryPathsTerminal, BrowseChooseBothPathsAndWriteByKeys) {
  term::TmuxSession& s = StartPanel();
  // The key counts in this test follow the tab order, so adding or moving a control means counting
  // them again.
  s.Keys("Tab Tab Tab Tab Enter");  // to "Browse" under the library paths
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS")) << s.Dump();
  s.Keys("Down Down Enter");  // the second subdirectory, as Include
  ASSERT_TRUE(WaitForRowWith(8, "│" + dir.RealPath().substr(0, 20))) << s.Dump();
  s.Keys("Tab Tab Tab Down");  // to the options: Image
  ASSERT_TRUE(s.WaitForText("(•) Image")) << s.Dump();
  // Three Tabs and a Down led to Image, one stop past Include, so it takes four Shift-Tabs to get
  // back to the list.
  s.Keys("BTab BTab BTab BTab Up Enter Down Enter");  // up one, then the first subdirectory
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) {
    return t.Screen()[static_cast<size_t>(HereRow() + 1)].find("my images") != std::string::npos;
  })) << s.Dump();
  s.Keys("Tab Tab Tab Tab Tab Tab Enter");  // "Write .DEF"
  Acknowledge("DEF File written!");
  EXPECT_EQ(dir.Read("POVRAY.DEF"),
            "+l" + dir.RealPath() + "/my includes \r\n+l" + dir.RealPath() + "/my images \r\n");
  s.Keys("BTab BTab BTab BTab BTab Enter");  // "Return to Control"
  ASSERT_TRUE(s.WaitForText("ORVALENT 1.2")) << s.Dump();
  EXPECT_TRUE(WaitForCells(4, 8, Tail(dir.RealPath() + "/my includes"))) << s.Dump();
  EXPECT_TRUE(WaitForCells(7, 8, Tail(dir.RealPath() + "/my images"))) << s.Dump();
}

TEST_F(LibraryPathsTerminal, PanelSettingsComeBackAfterBrowsing) {
  dir.Write("POVRAY.DEF", "+l/inc \r\n+l/img \r\n");
  term::TmuxSession& s = StartPanel();
  ASSERT_TRUE(s.Click(4, 47));  // Dis_Cmb's arrow
  ASSERT_TRUE(s.WaitForText("2 MVGA 360x480")) << s.Dump();
  ASSERT_TRUE(s.Click(7, 35));  // its third item
  ASSERT_TRUE(WaitForCells(4, 29, "2 MVGA 360x480")) << s.Dump();
  s.Keys("Tab Tab F4 Down Enter");  // Res_Cmb by keys: its second item
  ASSERT_TRUE(WaitForCells(12, 29, "+w160 +h120")) << s.Dump();
  ASSERT_TRUE(s.Click(5, 55));  // Verbose On
  ASSERT_TRUE(s.Click(9, 55));  // Save Buffer On
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(s.Click(11, 71));  // Qual_Scroll's right arrow
  ASSERT_TRUE(s.Click(14, 72));  // Aa_Scl's right arrow
  ASSERT_TRUE(WaitForCells(11, 75, " 4")) << s.Dump();
  ASSERT_TRUE(WaitForCells(14, 75, " .1")) << s.Dump();

  ASSERT_TRUE(s.Click(22, 8));  // "Write .CFG"
  Acknowledge("CONFIG File written!");
  // Dis_Cmb's third item is stored as 2 and Res_Cmb's second as 1, in first and third place, since
  // items count from 0. The fifth to tenth numbers are the check boxes from row 4 down, so Verbose
  // (row 5) and Save Buffer (row 9) are the two 1s. The last two are the scroll bars: 4 for
  // quality, 1 for anti-aliasing.
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), "2,-1,1,-1,0,1,0,0,0,1,4,1\r\n");
  ASSERT_TRUE(s.Click(5, 55));  // not written: lost on the way

  ASSERT_TRUE(s.Click(10, 12));
  ASSERT_TRUE(s.WaitForText("LIBRARY PATHS")) << s.Dump();
  ASSERT_TRUE(s.Click(19, 40));
  ASSERT_TRUE(s.WaitForText("ORVALENT 1.2")) << s.Dump();
  EXPECT_TRUE(WaitForCells(4, 29, "2 MVGA 360x480")) << s.Dump();
  EXPECT_TRUE(WaitForCells(12, 29, "+w160 +h120")) << s.Dump();
  EXPECT_TRUE(WaitForCells(8, 29, "Click Arrow")) << s.Dump();
  // Still ticked although the last click cleared it: the panel comes back with what the file
  // holds, not with what it showed when it was left.
  EXPECT_TRUE(s.Find("[X] Verbose On"));
  EXPECT_TRUE(s.Find("[X] Save Buffer On"));
  EXPECT_TRUE(s.Find("[ ] Display Trace"));
  EXPECT_TRUE(WaitForCells(11, 75, " 4")) << s.Dump();
  EXPECT_TRUE(WaitForCells(14, 75, " .1")) << s.Dump();
}

TEST_F(LibraryPathsTerminal, DamagedSettingsFileWarnsAndKeepsThePanelAsItStarts) {
  dir.Write("POVRAY.DEF", "+l/inc \r\n+l/img \r\n");
  dir.Write("ORVALENT.CFG", "1,1,2,0,1,0,1,0,0,1,11,3\r\n");
  // The box comes up while the panel loads, before it is shown.
  term::TmuxSession& s = Launch("", dir.path());
  ASSERT_TRUE(s.WaitForText("Number 11, \"11\", is outside 0 to 9 for Qual_Scroll.")) << s.Dump();
  EXPECT_TRUE(s.Find("WARNING"));
  EXPECT_TRUE(s.Find("ORVALENT.CFG is damaged and was not applied:"));
  s.Keys("Enter");
  ASSERT_TRUE(Gone("WARNING")) << s.Dump();
  ASSERT_TRUE(s.WaitForText("About")) << s.Dump();
  // The numbers before the bad one are valid, and the fifth, a 1, would tick Display Trace. That
  // neither shows here proves the file is refused whole, not applied up to the fault.
  EXPECT_TRUE(WaitForCells(4, 29, "Click Arrow")) << s.Dump();
  EXPECT_TRUE(s.Find("[ ] Display Trace"));
}

}  // namespace
