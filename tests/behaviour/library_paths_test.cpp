/*
 * Drives the directory form through its controls, as a user would, and checks three things against
 * each other: the text in its two boxes, the shared strings RAY::Incl_Path and RAY::Img_Path, and
 * the bytes of POVRAY.DEF. Opening a row fills a box and its shared string together; typing
 * changes the box alone, and a write takes the boxes. Answers to message boxes are queued before
 * the click that raises them: one for a new file, two where an existing file is asked about first.
 * Tests that change directory or permissions put them back before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "panel/ray1.h"
#include "support/library_paths_fixture.h"
#include "support/ordinary_user.h"
#include "support/what_a_file_is.h"

namespace {

using headless::BoxRecord;
using testing_support::AsUser;
using testing_support::LibraryPathsTest;

class LibraryPaths : public LibraryPathsTest {};

// The last field goes with the beep counts below: boxes that hold true there are the ones counted,
// and this one adds none.
const BoxRecord kDefWritten{"DEF File written!", 0, "ADVICE", false};

// The first visit is left with another row opened and the other option chosen, so the second has
// something to forget. Were the form only hidden by Ok, the list would still stand in "inc" and
// ImDir_Opt would still be -1.
TEST_F(LibraryPaths, BrowseUnloadsThePanelAndEveryVisitStartsFresh) {
  MakeDirs({"inc"});
  Browse();
  EXPECT_FALSE(panel::Ray1().Loaded());
  ASSERT_EQ(plat::TheDesktop().shown, std::vector<plat::Form*>{&libpaths::Dirpath()});
  EXPECT_EQ(plat::TheDesktop().colours[plat::kTitleBack], 5);
  EXPECT_EQ(Dirpath("Dir1").Path(), dir.RealPath());
  EXPECT_EQ(Dirpath("InDir_Opt").Value(), -1);
  EXPECT_EQ(Dirpath("ImDir_Opt").Value(), 0);
  EXPECT_EQ(libpaths::Dirpath().Focused()->name(), "Dir1");
  OpenRow("inc");
  Dirpath("ImDir_Opt").Click();
  Dirpath("Ok_Dir_Sel_Cmd").Click();
  EXPECT_FALSE(libpaths::Dirpath().Loaded());
  EXPECT_TRUE(panel::Ray1().Visible());
  // The second visit is opened by the panel's own button.
  Ray1("B_Path_Cmd").Click();
  EXPECT_EQ(Dirpath("Dir1").Path(), dir.RealPath());
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), "");
  EXPECT_EQ(Dirpath("InDir_Opt").Value(), -1);
  EXPECT_EQ(Dirpath("ImDir_Opt").Value(), 0);
  EXPECT_EQ(ui.boxes.size(), 0u);
}

// The option chosen when a row is opened decides which box and shared string it fills; the other
// pair must keep its value, whether empty or set earlier.
TEST_F(LibraryPaths, OpeningADirectoryFillsOnlyThePairOfTheChosenKind) {
  MakeDirs({"inc", "img"});
  Browse();
  OpenRow("inc");
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), dir.RealPath() + "/inc");
  EXPECT_EQ(RAY::Incl_Path, dir.RealPath() + "/inc");
  EXPECT_EQ(Dirpath("ImDir_Sel_Txt").Text(), "");
  EXPECT_EQ(RAY::Img_Path, "");

  Dirpath("ImDir_Opt").Click();
  EXPECT_EQ(Dirpath("InDir_Opt").Value(), 0);
  // Opening "inc" moved the list into it, so "img" has no row until the parent, listed under its
  // last path component, is opened again.
  OpenRow(std::filesystem::path(dir.RealPath()).filename().string());  // back up to the start
  OpenRow("img");
  EXPECT_EQ(Dirpath("ImDir_Sel_Txt").Text(), dir.RealPath() + "/img");
  EXPECT_EQ(RAY::Img_Path, dir.RealPath() + "/img");
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), dir.RealPath() + "/inc");
  EXPECT_EQ(RAY::Incl_Path, dir.RealPath() + "/inc");
}

TEST_F(LibraryPaths, TheShownDirectoryItselfCanBeChosen) {
  Browse();
  // The marked row is the directory the list already shows; opening it chooses that directory
  // without going anywhere.
  Dirpath("Dir1").Open(Dirpath("Dir1").Items().Marked());
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), dir.RealPath());
  EXPECT_EQ(RAY::Incl_Path, dir.RealPath());
}

// Three states are held apart: the box says "/typed" while the shared string still holds the
// opened directory, and Cancel then empties the boxes but neither resets the strings nor closes
// the form.
TEST_F(LibraryPaths, TypingAndCancelNeverTouchTheSharedPaths) {
  MakeDirs({"inc"});
  Browse();
  OpenRow("inc");
  Dirpath("InDir_Sel_Txt").Type("/typed");
  EXPECT_EQ(RAY::Incl_Path, dir.RealPath() + "/inc");
  Dirpath("ImDir_Sel_Txt").Type("/images");
  Dirpath("Can_Dir_Sel_Cmd").Click();
  EXPECT_EQ(Dirpath("InDir_Sel_Txt").Text(), "");
  EXPECT_EQ(Dirpath("ImDir_Sel_Txt").Text(), "");
  EXPECT_EQ(RAY::Incl_Path, dir.RealPath() + "/inc");
  EXPECT_EQ(RAY::Img_Path, "");
  EXPECT_TRUE(libpaths::Dirpath().Visible());
  ui.Answer(plat::kResultOk);
  // RAY::Incl_Path still ends in "/inc" here, so a write that took the shared strings would show
  // it in the first line.
  Dirpath("WriteDef_Cmd").Click();  // writes the boxes, not the shared strings
  EXPECT_EQ(dir.Read("POVRAY.DEF"), "+l \r\n+l \r\n");
}

// A line is "+l", the path, one blank and CRLF, include first. Leading blanks are dropped and
// trailing ones kept: "/trail/blanks  " ends in three blanks, its own two and the line's. A box of
// blanks alone writes the same as an empty one, and quotes, commas, backslashes and bytes that are
// not UTF-8 pass unchanged.
TEST_F(LibraryPaths, PovrayDefHoldsTheBoxesByteForByte) {
  struct Case { std::string include, image, bytes; };
  const Case cases[] = {
      {"", "", std::string("+l \r\n+l \r\n")},
      {"   /lead/blanks", "/trail/blanks  ", "+l/lead/blanks \r\n+l/trail/blanks   \r\n"},
      {"  ", "/my dir,with\"quote", "+l \r\n+l/my dir,with\"quote \r\n"},
      {"/\xff\xfe latin", "C:\\RENDER\\IMG", "+l/\xff\xfe latin \r\n+lC:\\RENDER\\IMG \r\n"},
  };
  for (const Case& c : cases) {
    // Without this the second case would meet the first one's file: the overwrite question would
    // take the only queued answer, and the box list would no longer be the advice alone.
    unlink("POVRAY.DEF");
    Browse();
    Dirpath("InDir_Sel_Txt").Type(c.include);
    Dirpath("ImDir_Sel_Txt").Type(c.image);
    ui.boxes.clear();
    ui.beeps = 0;
    ui.Answer(plat::kResultOk);
    Dirpath("WriteDef_Cmd").Click();
    EXPECT_EQ(dir.Read("POVRAY.DEF"), c.bytes);
    EXPECT_EQ(ui.boxes, std::vector<BoxRecord>{kDefWritten});
    EXPECT_EQ(ui.beeps, 0);
    // Ok unloads the form, so the next case's Browse() starts with a new one.
    Dirpath("Ok_Dir_Sel_Cmd").Click();
  }
}

// The question before a write over POVRAY.DEF: what the boxes would have
// it hold.
BoxRecord Overwrite(const std::string& include, const std::string& image) {
  // Both arguments are the text as shown, not always a bare path: callers also pass "none", a path
  // with its "(kept: ...)" note, or one cut to its end.
  return {"File already exists! Overwrite?\r\nInclude: " + include + "\r\nImage:   " + image, 257, "WARNING",
          true};
}

// The old file has a third line, which shows that an accepted write replaces the whole file and
// does not patch its first two lines.
TEST_F(LibraryPaths, ExistingPovrayDefIsReplacedOnlyAfterOk) {
  const std::string old = "+l/old/include \r\n+l/old/images \r\nthird line\r\n";
  dir.Write("POVRAY.DEF", old);
  Browse();
  ui.boxes.clear();
  Dirpath("InDir_Sel_Txt").Type("/new");
  Dirpath("ImDir_Sel_Txt").Type("/new images");
  const BoxRecord overwrite = Overwrite("/new", "/new images");
  ui.Answer(plat::kResultCancel);
  Dirpath("WriteDef_Cmd").Click();
  EXPECT_EQ(dir.Read("POVRAY.DEF"), old);
  ASSERT_EQ(ui.boxes, std::vector<BoxRecord>{overwrite});

  // One answer for the question, one for the advice that follows the write.
  ui.Answer(plat::kResultOk);
  ui.Answer(plat::kResultOk);
  Dirpath("WriteDef_Cmd").Click();
  EXPECT_EQ(dir.Read("POVRAY.DEF"), "+l/new \r\n+l/new images \r\n");
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{overwrite, overwrite, kDefWritten}));
  // The count runs over both clicks: one beep for each question, none for the advice.
  EXPECT_EQ(ui.beeps, 2);
}

// Choosing one directory and writing must not take the other from povray:
// a box left empty (or of blanks) keeps what POVRAY.DEF holds, and the
// question says so. Where the file holds no directory there is none to keep.
TEST_F(LibraryPaths, AnEmptyBoxKeepsTheDirectoryPovrayDefHolds) {
  struct Case { const char* what; std::string before, include, image; BoxRecord question; std::string after; };
  const std::string held = "+l/usr/share/povray-3.7/include \r\n+l/home/me/scenes \r\n";
  // The first line of the file stands for the include box and the second for the image box, each
  // kept or replaced by itself. In the first case the empty include box keeps line one while
  // "/new/dir" replaces line two; in the last, line one is a bare "+l ", so the question says
  // "none" and the line stays bare.
  const Case cases[] = {
      {"only an image directory chosen", held, "", "/new/dir",
       Overwrite("/usr/share/povray-3.7/include (kept: its box is empty)", "/new/dir"),
       "+l/usr/share/povray-3.7/include \r\n+l/new/dir \r\n"},
      {"only an include directory chosen, the image box of blanks", held, "/my/inc", "   ",
       Overwrite("/my/inc", "/home/me/scenes (kept: its box is empty)"),
       "+l/my/inc \r\n+l/home/me/scenes \r\n"},
      {"both boxes empty", held, "", "",
       Overwrite("/usr/share/povray-3.7/include (kept: its box is empty)", "/home/me/scenes (kept: its box is empty)"),
       held},
      {"a file that holds no include directory", "+l \r\n+l/img \r\n", "", "/new/dir",
       Overwrite("none", "/new/dir"), "+l \r\n+l/new/dir \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("POVRAY.DEF", c.before);
    Browse();
    Dirpath("InDir_Sel_Txt").SetText(c.include);
    Dirpath("ImDir_Sel_Txt").SetText(c.image);
    ui.boxes.clear();
    ui.Answer(plat::kResultOk);
    ui.Answer(plat::kResultOk);
    Dirpath("WriteDef_Cmd").Click();
    EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{c.question, kDefWritten}));
    EXPECT_EQ(dir.Read("POVRAY.DEF"), c.after);
    Dirpath("Ok_Dir_Sel_Cmd").Click();
  }
}

// Paths of thousands of characters, blanks in them, would wrap the question
// past the rows of an 80x24 screen: each is cut to its end so that the box
// shows every line, the link's too, and the file gets the paths whole.
TEST_F(LibraryPaths, TheQuestionCutsLongPathsSoThatAllItsLinesShowAt80x24) {
  ui.size = {80, 24};
  std::string include, image = "/img";
  while (include.size() < 4000) include += "/my scenes";
  // The include path ends up 4012 characters long: 401 times "/my scenes" passes 4000 only after
  // 400 rounds give exactly 4000, and this adds 12. It need not exist, as it is only written.
  include += "/include dir";
  std::string kept;  // where POVRAY.DEF leads
  for (int k = 0; k < 4; ++k) {
    // Each name is 205 characters, below the usual limit of 255 for one name, so the length has to
    // come from nesting: the whole path to povray.def is 834 characters.
    kept += std::string(k ? "/" : "") + "kept " + std::string(200, 'a' + k);
    ASSERT_EQ(mkdir(kept.c_str(), 0755), 0);
  }
  kept += "/povray.def";
  // Three dots and the last 77 characters make 80. The path must have at least 77, or the
  // subtraction wraps and substr throws; that is why the short image path is used uncut.
  auto end = [](const std::string& path) { return "..." + path.substr(path.size() - 77); };
  struct Case {
    const char* what;
    std::string link;  // the link's target; empty: POVRAY.DEF is a plain file
    BoxRecord question;
  } cases[] = {
      {"a plain file", "", Overwrite(end(include), image)},
      {"a link to a file in directories of long names", kept,
       {"File already exists! Overwrite?\r\nThe link POVRAY.DEF leads to " + end(kept) +
            ": that file is written.\r\nInclude: " + end(include) + "\r\nImage:   " + image,
        257, "WARNING", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the link itself and not the file it leads to; symlink() below fails if the name
    // is still there.
    std::remove("POVRAY.DEF");
    if (c.link.empty()) dir.Write("POVRAY.DEF", "+l \r\n+l \r\n");
    else {
      dir.Write(c.link, "+l \r\n+l \r\n");
      ASSERT_EQ(symlink(c.link.c_str(), "POVRAY.DEF"), 0);
    }
    Browse();
    Dirpath("InDir_Sel_Txt").SetText(include);
    Dirpath("ImDir_Sel_Txt").SetText(image);
    ui.boxes.clear();
    ui.Answer(plat::kResultOk);
    ui.Answer(plat::kResultOk);
    Dirpath("WriteDef_Cmd").Click();
    EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{c.question, kDefWritten}));
    ASSERT_FALSE(ui.boxes.empty());
    // The exact text matched above could still be too tall for the screen, so its fit is checked
    // separately.
    EXPECT_TRUE(ui.MessageBoxShowsAll(ui.boxes[0].text));
    // For the link case the target is read, as the write must land there, and with the full 4012
    // characters that the question cut.
    EXPECT_EQ(dir.Read(c.link.empty() ? "POVRAY.DEF" : c.link), "+l" + include + " \r\n+l" + image + " \r\n");
    Dirpath("Ok_Dir_Sel_Cmd").Click();
  }
}

// The panel shows the last 15 characters of a path: "/somewhere/images" becomes "omewhere/images".
// The typed image path, which typing alone leaves out of the shared string, has reached it once
// the write and Ok are done.
TEST_F(LibraryPaths, ReturnToControlShowsTheWrittenPaths) {
  MakeDirs({"include directory", "images"});
  Browse();
  OpenRow("include directory");
  Dirpath("ImDir_Opt").Click();
  Dirpath("ImDir_Sel_Txt").Type("/somewhere/images");
  ui.Answer(plat::kResultOk);
  Dirpath("WriteDef_Cmd").Click();
  Dirpath("Ok_Dir_Sel_Cmd").Click();
  EXPECT_EQ(RAY::Incl_Path, dir.RealPath() + "/include directory");
  EXPECT_EQ(RAY::Img_Path, "/somewhere/images");
  EXPECT_EQ(Ray1("Incl_Txt").Text(), "clude directory");
  EXPECT_EQ(Ray1("Img_Txt").Text(), "omewhere/images");
}

TEST_F(LibraryPaths, HelpShowsFifteenLinesWithoutABeep) {
  Browse();
  ui.Answer(plat::kResultOk);
  Dirpath("Help_Cmd").Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "LIBRARY PATHS Help");
  EXPECT_EQ(ui.boxes[0].style, 0);
  EXPECT_EQ(ui.beeps, 0);
  const std::string want =
      "To Set...                      Action\r\n"
      "---------                      ------\r\n"
      "Include Direc.     Ensure Include option is\r\n"
      "                   selected, then double\r\n"
      "                   click on directory.\r\n"
      "Image Direc.       Ensure Image option is\r\n"
      "                   selected, then double\r\n"
      "                   click on directory.\r\n"
      "\r\n"
      "To Activate...                 Action\r\n"
      "--------------                 ------\r\n"
      "Write .DEF         Ensure Include/Image dirs\r\n"
      "                   are chosen, then click on\r\n"
      "                   'Write .DEF'\r\n"
      "Return to Control  Click on 'Return to Control'";
  // Compared whole, so column blanks, the empty ninth line and the missing CRLF after the
  // fifteenth all count.
  EXPECT_EQ(ui.boxes[0].text, want);
}

// Root is not stopped by permission bits: a directory standing where the
// file would go, or a working directory that is gone, stop every user.
TEST_F(LibraryPaths, UnwritablePovrayDefGivesTheReasonAndKeepsTheOldFile) {
  Browse();
  // A directory of that name raises no overwrite question: the refusal is the only box.
  ASSERT_EQ(mkdir("POVRAY.DEF", 0755), 0);
  ui.Answer(plat::kResultOk);
  Dirpath("WriteDef_Cmd").Click();
  const BoxRecord refused{"POVRAY.DEF could not be written:\r\nNot a regular file but a directory", 0,
                          "WARNING", true};
  EXPECT_EQ(ui.boxes, std::vector<BoxRecord>{refused});
  rmdir("POVRAY.DEF");

  ASSERT_EQ(mkdir("gone", 0755), 0);
  ASSERT_EQ(chdir("gone"), 0);
  // The process still stands in the removed directory, where no new entry can be made; the
  // absolute path is used because the directory is removed from within.
  ASSERT_EQ(rmdir((dir.path() + "/gone").c_str()), 0);
  ui.Answer(plat::kResultOk);
  Dirpath("WriteDef_Cmd").Click();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "POVRAY.DEF could not be written:\r\nNo such file or directory");
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST_F(LibraryPaths, ReadOnlyFileAndReadOnlyDirectoryStopAnOrdinaryUser) {
  const std::string old = "+l/old \r\n+l/old \r\n";
  // The other user must be able to pass through this directory to reach the two below it.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  MakeDirs({"readonly file", "readonly dir"});
  dir.Write("readonly file/POVRAY.DEF", old);
  dir.Write("readonly dir/POVRAY.DEF", old);
  // The open directory would let a new file be renamed over the old one, so here the refusal has
  // to come from the file's own mode. In the second directory both the file and the directory deny
  // the write.
  ASSERT_EQ(chmod("readonly file", 0777), 0);
  ASSERT_EQ(chmod("readonly file/POVRAY.DEF", 0444), 0);
  ASSERT_EQ(chmod("readonly dir/POVRAY.DEF", 0444), 0);
  ASSERT_EQ(chmod("readonly dir", 0555), 0);
  Browse();
  // The outcome is handed back as a bool instead of through test macros. Two boxes are expected in
  // each place, because the question is asked before the write is found to be denied.
  AsUser result = testing_support::RunAsOrdinaryUser([&] {
    for (const char* where : {"readonly file", "readonly dir"}) {
      if (chdir((dir.path() + "/" + where).c_str()) != 0) return false;
      ui.boxes.clear();
      ui.Answer(plat::kResultOk);
      ui.Answer(plat::kResultOk);
      Dirpath("WriteDef_Cmd").Click();
      bool refused = ui.boxes.size() == 2 &&
                     ui.boxes[1].text == "POVRAY.DEF could not be written:\r\nPermission denied" &&
                     ui.boxes[1].title == "WARNING";
      if (!refused || dir.Read(std::string(where) + "/POVRAY.DEF") != old) return false;
    }
    return true;
  });
  // Both are restored ahead of the skip below, which leaves the test at once; without its write
  // bit the directory could not be emptied by an owner who is not root.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  chmod("readonly dir", 0755);
  if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(result, AsUser::Held);
}

}  // namespace

// Only the image box is filled, so the include line is kept and the file becomes "+l/old " and
// "+l/new ".
TEST_F(LibraryPaths, WriteDefKeepsTheFilesAclAndAttributes) {
  dir.Write("POVRAY.DEF", "+l/old \r\n+l/old \r\n");
  ASSERT_TRUE(testing_support::GiveAclAndAttributes("POVRAY.DEF"));
  const std::string before = testing_support::WhatAFileIs("POVRAY.DEF");
  Browse();
  Dirpath("ImDir_Sel_Txt").SetText("/new");
  ui.Answer(plat::kResultOk);
  ui.Answer(plat::kResultOk);
  Dirpath("WriteDef_Cmd").Click();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].title, "ADVICE") << ui.boxes[1].text;
  // Shows that the write took place; an untouched file would pass the comparison of attributes
  // below without proving anything.
  EXPECT_NE(dir.Read("POVRAY.DEF"), "+l/old \r\n+l/old \r\n");
  EXPECT_EQ(testing_support::WhatAFileIs("POVRAY.DEF"), before);
}
