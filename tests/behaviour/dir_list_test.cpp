/*
 * Tests the directory list of the library paths form against real directories: which rows it
 * shows, what opening a row does and when a change is raised. Dir1 holds the ancestors from the
 * root down and then the subdirectories, each row indented by its depth. Its change handler fills
 * InDir_Sel_Txt, so the tests read that box to learn whether a change was raised. AncestorRows
 * gives the part of the list that depends on where the scratch directory lies.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/library_paths_fixture.h"
#include "support/ordinary_user.h"

namespace {

using testing_support::AsUser;
using testing_support::LibraryPathsTest;

class DirList : public LibraryPathsTest {
 protected:
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    plat::Control& list = Dirpath("Dir1");
    for (int k = 0; k < list.ListCount(); ++k) rows.push_back(list.List(k));
    return rows;
  }
  // The rows of the ancestors of the test's directory, "/" first.
  std::vector<std::string> AncestorRows() {
    // Walks the real path one name at a time, indenting by depth. For /tmp/t1 the rows are "/", "
    // tmp" and "  t1": the first slash after offset 1 is at 4, and the last name has none, so it
    // runs to the end of the path.
    std::vector<std::string> rows{"/"};
    std::string here = dir.RealPath();
    size_t level = 1;
    for (size_t at = 1; at < here.size(); ++level) {
      size_t slash = here.find('/', at);
      if (slash == std::string::npos) slash = here.size();
      rows.push_back(std::string(level, ' ') + here.substr(at, slash - at));
      at = slash + 1;
    }
    return rows;
  }
};

TEST_F(DirList, ShowsTheAncestorsThenTheSubdirectoriesInByteOrder) {
  // The name with a leading dot, the plain file and the link to it must not appear, while the link
  // to a directory must. The two names with high bytes fix the order as one of unsigned bytes:
  // \xc3 comes before \xff and both after the ASCII letters.
  MakeDirs({"beta", "Alpha", "with blank", ".hidden", "\xff\xfe latin1", "\xc3\xa9t\xc3\xa9"});
  std::ofstream("a file");
  ASSERT_EQ(symlink("beta", "link to beta"), 0);
  ASSERT_EQ(symlink("a file", "link to file"), 0);
  Browse();
  std::vector<std::string> want = AncestorRows();
  // Subdirectories stand one level below the last ancestor, so their indent equals the number of
  // ancestor rows: three rows give three blanks.
  std::string indent(want.size(), ' ');
  for (const char* name : {"Alpha", "beta", "link to beta", "with blank", "\xc3\xa9t\xc3\xa9", "\xff\xfe latin1"})
    want.push_back(indent + name);
  EXPECT_EQ(Rows(), want);
  // The marked row is the last ancestor, which is the open directory itself.
  EXPECT_EQ(Dirpath("Dir1").Items().Marked(), static_cast<int>(AncestorRows().size()) - 1);
  ui.Draw();  // names that are no UTF-8 draw as stand-ins
}

TEST_F(DirList, OpenedPathIsThePhysicalOneAndKeepsItsBytes) {
  MakeDirs({"real", "\xff\xfe latin1"});
  ASSERT_EQ(symlink("real", "alias"), 0);
  Browse();
  OpenRow("alias");
  EXPECT_EQ(Dirpath("Dir1").Path(), dir.RealPath() + "/real");
  EXPECT_EQ(RAY::Incl_Path, dir.RealPath() + "/real");
  // The last name of the real path is the row of the scratch directory, now an ancestor of the
  // open one: opening it goes back up, so that the next name can be found.
  OpenRow(std::string(dir.RealPath()).substr(dir.RealPath().rfind('/') + 1));
  OpenRow("\xff\xfe latin1");
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), dir.RealPath() + "/\xff\xfe latin1");
  OpenRow("/");
  EXPECT_EQ(Dirpath("Dir1").Path(), "/");
  EXPECT_EQ(Rows()[0], "/");
}

TEST_F(DirList, DirectoryThatVanishedWhileListedDropsOutWithoutAChange) {
  MakeDirs({"stays", "goes"});
  Browse();
  ASSERT_EQ(rmdir("goes"), 0);
  OpenRow("goes");
  EXPECT_EQ(Dirpath("Dir1").Path(), dir.RealPath());
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), "");
  // The list was read again when the row failed to open: the vanished name is gone and the other
  // one is now last.
  EXPECT_EQ(Rows().back(), std::string(AncestorRows().size(), ' ') + "stays");
}

TEST_F(DirList, SettingThePathRaisesChangeOnlyWhenItDiffers) {
  MakeDirs({"sub"});
  Browse();
  plat::Control& list = Dirpath("Dir1");
  // Setting the path it already has raises nothing, so the text box is still empty.
  list.SetPath(dir.RealPath());
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), "");
  // The dot-dot form is resolved before it is stored, and the change handler sees the resolved
  // path.
  list.SetPath("sub/../sub");
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), dir.RealPath() + "/sub");
  EXPECT_THROW(list.SetPath("no such dir"), std::invalid_argument);
  // This path exists but is a file; it is refused like a missing one, and the path set before
  // stays.
  EXPECT_THROW(list.SetPath("/etc/passwd"), std::invalid_argument);
  EXPECT_EQ(list.Path(), dir.RealPath() + "/sub");
}

TEST_F(DirList, WorkingDirectoryThatIsGoneGivesAnEmptyList) {
  MakeDirs({"gone"});
  ASSERT_EQ(chdir("gone"), 0);
  // The directory is removed while it is the working directory, which Linux allows, so it has to
  // be named by its full path. Asking for the working directory fails after that.
  ASSERT_EQ(rmdir((dir.path() + "/gone").c_str()), 0);
  Browse();
  EXPECT_EQ(Dirpath("Dir1").Path(), "");
  EXPECT_EQ(Dirpath("Dir1").ListCount(), 0);
  // Opening a row of an empty list, and drawing it, must do nothing rather than reach past the
  // end.
  Dirpath("Dir1").Open(0);
  ui.Draw();
  // Goes back to a directory that exists, so later relative paths work again.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST_F(DirList, UnreadableDirectoryOpensWithNoSubdirectories) {
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  MakeDirs({"locked"});
  mkdir("locked/inside", 0755);
  // Mode 0111 lets a user enter the directory but not read its names. Root may read it anyway,
  // hence the ordinary user below.
  ASSERT_EQ(chmod("locked", 0111), 0);
  Browse();
  size_t ancestors = AncestorRows().size();
  AsUser result = testing_support::RunAsOrdinaryUser([&] {
    OpenRow("locked");
    // The opened directory becomes one more ancestor row, and the subdirectory inside it adds
    // none.
    return Dirpath("Dir1").Path() == dir.RealPath() + "/locked" &&
           Dirpath("Dir1").ListCount() == static_cast<int>(ancestors) + 1;
  });
  chmod("locked", 0755);
  if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(result, AsUser::Held);
}

}  // namespace
