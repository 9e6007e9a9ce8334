#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "libpaths/dirpath.h"
#include "platform/screen/geometry.h"
#include "platform/screen/input.h"
#include "support/grid_cells.h"
#include "support/work_files_fixture.h"

namespace {

using look::Input;
using look::Key;
using testing_support::CellRun;
using testing_support::ExpectCells;
using testing_support::WorkFilesTest;

// A character typed at a time in ms.
struct Typed {
  const char* text;
  long ms;
};

// The names the lists hold, in the byte order they are listed in:
// "Apple.pov", "Berry.inc", "apricot.pov", "banana.pov", "blue.pov", "cherry.pov".
const std::vector<std::string> kNames = {"apricot.pov", "Apple.pov", "banana.pov",
                                         "Berry.inc",   "blue.pov",  "cherry.pov"};

struct FindCase {
  const char* what;
  std::vector<Typed> typed;
  const char* marked;  // empty: the mark stays where it was
};

const FindCase kFindCases[] = {
    {"a letter finds the first item that begins with it, in either case", {{"b", 0}}, "Berry.inc"},
    {"a capital finds a small letter", {{"C", 0}}, "cherry.pov"},
    {"the same letter again finds the next item", {{"b", 0}, {"b", 200}}, "banana.pov"},
    {"and again, on to the last and round to the first",
     {{"b", 0}, {"b", 200}, {"b", 400}, {"b", 600}}, "Berry.inc"},
    {"letters typed soon one after another make a prefix", {{"b", 0}, {"l", 300}}, "blue.pov"},
    {"a prefix stays on its item while it still matches", {{"a", 0}, {"p", 100}, {"r", 200}},
     "apricot.pov"},
    {"a second between two letters still makes a prefix", {{"b", 0}, {"l", 1000}}, "blue.pov"},
    {"a prefix that matches nothing leaves the mark", {{"b", 0}, {"c", 1000}}, "Berry.inc"},
    {"after more than a second a letter starts anew", {{"b", 0}, {"c", 1001}}, "cherry.pov"},
    {"from the last item a letter wraps round to the first", {{"c", 0}, {"a", 1500}}, "Apple.pov"},
    {"a letter that no item begins with moves nothing", {{"z", 0}}, ""},
};

class TypeToFind : public WorkFilesTest {
 protected:
  void Type(const Typed& t) {
    Input in = Input::Typed(t.text);
    in.ms = t.ms;
    ui.Send(in);
  }
  // The marked item's text, blanks of a directory list's indent aside.
  static std::string MarkedName(const plat::Control& list) {
    int marked = list.Items().Marked();
    if (marked < 0) return "";
    const std::string& item = list.Items().items[static_cast<size_t>(marked)];
    return item.substr(item.find_first_not_of(' '));
  }
  void MakeDirs(const std::string& under) {
    mkdir(under.c_str(), 0755);
    for (const std::string& n : kNames) mkdir((under + "/" + n).c_str(), 0755);
  }
};

TEST_F(TypeToFind, InTheFileListALetterChoosesTheItemAsAnArrowDoes) {
  ImageDirectory(kNames);
  Browse();
  plat::Control& file1 = Filepath("File1");
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.what);
    file1.SetPath(RAY::Img_Path);  // read anew: nothing marked, nothing typed
    workfiles::Filepath().SetFocus(file1);
    for (const Typed& t : c.typed) Type(t);
    EXPECT_EQ(file1.FileName(), c.marked);
  }
  // What was found is the file that Add takes, and the list shows it marked.
  file1.SetPath(RAY::Img_Path);
  Type({"b", 0});
  Type({"l", 10});
  Filepath("Add_Cmd").Click();
  EXPECT_EQ(Filepath("File_Cmb").List(0), "blue.pov");
  look::Rect rows = look::ListRect(file1);
  ExpectCells(ui.Draw(), CellRun{rows.row + 4, rows.col, "blue.pov", 15, 1});
}

// A find in the directory list marks a row as the arrows do: nothing is
// opened, so the path and the chosen directory's box stay as they were.
TEST_F(TypeToFind, InTheDirectoryListALetterMarksARowAndOpensNothing) {
  MakeDirs(dir.path() + "/lists");
  chdir((dir.path() + "/lists").c_str());
  StartPanel();
  Ray1("B_Path_Cmd").Click();
  plat::Form& dirpath = libpaths::Dirpath();
  plat::Control& dir1 = dirpath["Dir1"];
  const std::string here = dir1.Path();
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.what);
    dir1.SetPath("/");
    dir1.SetPath(here);  // read anew: its own row marked, nothing typed
    dirpath.SetFocus(dir1);
    for (const Typed& t : c.typed) Type(t);
    EXPECT_EQ(MarkedName(dir1), *c.marked ? c.marked : "lists");
    EXPECT_EQ(dir1.Path(), here);
  }
  dirpath["InDir_Sel_Txt"].SetText("");
  Type({"b", 5000});
  Type({"l", 5100});
  EXPECT_EQ(dirpath["InDir_Sel_Txt"].Text(), "") << "a find is no open";
  ui.Send(Input::Press(Key::Enter));
  EXPECT_EQ(dir1.Path(), here + "/blue.pov");
  EXPECT_EQ(dirpath["InDir_Sel_Txt"].Text(), here + "/blue.pov");
  // Opening read the list anew: the next letter is no prefix of the last.
  Type({"l", 5200});
  EXPECT_EQ(MarkedName(dir1), "lists");
}

// In an open drop-down list a letter marks the item as the arrows do, and
// Enter chooses it; with the list closed, letters are typed into the field.
TEST_F(TypeToFind, InAnOpenComboListALetterMarksAndEnterChooses) {
  StartPanel();
  plat::Control& dis = Ray1("Dis_Cmb");
  panel::Ray1().SetFocus(dis);
  ui.Send(Input::Press(Key::OpenList));
  Type({"a", 0});
  EXPECT_EQ(MarkedName(dis), "A AheadA SVGA");
  Type({"a", 100});
  EXPECT_EQ(MarkedName(dis), "A AheadA SVGA") << "the only item beginning with A";
  Type({"o", 2000});
  EXPECT_EQ(MarkedName(dis), "O TIGA/HERC 16");
  EXPECT_EQ(dis.Text(), "Click Arrow");
  EXPECT_EQ(dis.ListIndex(), -1);
  EXPECT_TRUE(dis.Dropped());
  ExpectCells(ui.Draw(), CellRun{look::ListRect(dis).row + 7, look::ListRect(dis).col, "O TIGA/HERC 16", 15, 1});
  ui.Send(Input::Press(Key::Enter));
  EXPECT_EQ(dis.Text(), "O TIGA/HERC 16");
  EXPECT_EQ(dis.ListIndex(), 17);
  Type({"!", 3000});
  EXPECT_EQ(dis.Text(), "O TIGA/HERC 16!") << "closed, the field takes the letter";
}

// The work list is a simple combo: its edit field has the focus, and what
// is typed there is a name for Edit, so letters go to the field even where
// an item begins with them.
TEST_F(TypeToFind, InTheWorkListLettersGoToTheEditField) {
  ImageDirectory({"blue.pov", "cherry.pov"});
  Browse();
  Add("blue.pov");
  Add("cherry.pov");
  plat::Control& work = Filepath("File_Cmb");
  workfiles::Filepath().SetFocus(work);
  Type({"c", 0});
  EXPECT_EQ(work.Text(), "c");
  EXPECT_EQ(work.ListIndex(), -1);
  EXPECT_EQ(work.Items().Marked(), -1);
}

}  // namespace
