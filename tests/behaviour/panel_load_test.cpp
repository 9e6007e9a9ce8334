/*
 * Checks what the panel holds once it has loaded. Where a test needs input it writes POVRAY.DEF or
 * ORVALENT.CFG, or sets a RAY variable, before StartPanel, since the form takes them in while it
 * loads; tests that load repeatedly call Unload in between. POVRAY.DEF supplies the two library
 * paths, and its presence as a regular file also decides whether the settings in ORVALENT.CFG are
 * applied.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/ordinary_user.h"
#include "support/panel_fixture.h"

namespace {

using testing_support::AsUser;
using testing_support::PanelTest;

class PanelLoad : public PanelTest {};

TEST_F(PanelLoad, FirstStartInAnEmptyDirectory) {
  StartPanel();
  for (const char* box : {"Incl_Txt", "Img_Txt", "File_Txt", "St_Line_Txt", "End_Line_Txt"})
    EXPECT_EQ(Ray1(box).Text(), "") << box;
  for (const char* combo : {"Dis_Cmb", "Pal_Cmb", "Res_Cmb", "For_Cmb"}) {
    // The prompt is text in the box and not an item of the list, hence index -1 beside it.
    EXPECT_EQ(Ray1(combo).Text(), "Click Arrow") << combo;
    EXPECT_EQ(Ray1(combo).ListIndex(), -1) << combo;
  }
  for (const char* check : {"Dis_Tr_Chk", "Verb_Chk", "Pr_Ex_Chk", "En_Ex_Chk", "Con_Tr_Chk",
                            "Buf_Chk", "Start_End_Chk"})
    EXPECT_EQ(Ray1(check).Value(), 0) << check;
  EXPECT_EQ(Ray1("Qual_Txt").Text(), "0");
  EXPECT_EQ(Ray1("Aa_Txt").Text(), "0.0");
  EXPECT_EQ(Ray1("Tr_Cmplt_Lbl").Caption(), " 0");
  EXPECT_EQ(plat::TheDesktop().colours[plat::kTitleBack], 5);
  EXPECT_EQ(ui.boxes.size(), 0u);
}

TEST_F(PanelLoad, ListsHoldTheirItemsInOrder) {
  StartPanel();
  auto items = [&](const char* combo) {
    std::vector<std::string> v;
    for (int i = 0; i < Ray1(combo).ListCount(); ++i) v.push_back(Ray1(combo).List(i));
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(items("Pal_Cmb"), (V{"0 HSV->RGB", "3 3-3-2 RGB", "G Grey Scale", "H Sierra HiCol"}));
  EXPECT_EQ(items("For_Cmb"), (V{"t Targa", "d Dump", "r Raw"}));
  // Choosing an item copies its text into the box unchanged, so the blanks that pad each one to 14
  // characters belong to the value.
  EXPECT_EQ(items("Res_Cmb"),
            (V{"+w80 +h60     ", "+w160 +h120   ", "+w320 +h200   ", "+w640 +h480   ",
               "+w800 +h600   ", "+w1024 +h768  ", "User Defined  "}));
  V dis = items("Dis_Cmb");
  ASSERT_EQ(dis.size(), 19u);
  EXPECT_EQ(dis.front(), "0 Autodetect");
  EXPECT_EQ(dis[5], "5 AT&T SVGA");
  EXPECT_EQ(dis[13], "D ATI Won.VGA");
  EXPECT_EQ(dis.back(), "P TIGA/HERC 24");
}

TEST_F(PanelLoad, ReloadRebuildsListsOnceAndForgetsUnsavedChoices) {
  StartPanel();
  Ray1("Res_Cmb").Choose(2);
  Ray1("Buf_Chk").Click();
  panel::Ray1().Unload();
  StartPanel();
  // 7 and not 14: the second load must not add its items to those of the first.
  EXPECT_EQ(Ray1("Res_Cmb").ListCount(), 7);
  EXPECT_EQ(Ray1("Res_Cmb").Text(), "Click Arrow");
  EXPECT_EQ(Ray1("Buf_Chk").Value(), 0);
}

TEST_F(PanelLoad, FirstWorkFileShownFromTheSharedList) {
  RAY::Work_Files[0] = "CHESS.POV";
  StartPanel();
  EXPECT_EQ(Ray1("File_Txt").Text(), "CHESS.POV");
}

TEST_F(PanelLoad, LibraryPathsFromPovrayDefShowTheirLast15Characters) {
  struct Case { const char* file; const char* incl; const char* img; const char* inclBox; const char* imgBox; };
  // C:\RENDER\INCLUDE has 17 characters, so its box loses "C:". The second pair stands at the
  // limit: 15 characters are shown whole, 16 lose the leading slash. The RAY variables keep the
  // full paths.
  const Case cases[] = {
      {"+lC:\\RENDER\\INCLUDE \r\n+lC:\\RENDER\\IMG \r\n", "C:\\RENDER\\INCLUDE", "C:\\RENDER\\IMG",
       "\\RENDER\\INCLUDE", "C:\\RENDER\\IMG"},
      {"+l/123456789/1234 \r\n+l/123456789/12345 \r\n", "/123456789/1234", "/123456789/12345",
       "/123456789/1234", "123456789/12345"},
      // Written on Linux with LF line ends, directory names with blanks inside.
      {"+l/home/me/pov include\n+l/home/me/my images\n", "/home/me/pov include", "/home/me/my images",
       "/me/pov include", "me/me/my images"},
  };
  for (const Case& c : cases) {
    dir.Write("POVRAY.DEF", c.file);
    StartPanel();
    EXPECT_EQ(RAY::Incl_Path, c.incl);
    EXPECT_EQ(RAY::Img_Path, c.img);
    EXPECT_EQ(Ray1("Incl_Txt").Text(), c.inclBox);
    EXPECT_EQ(Ray1("Img_Txt").Text(), c.imgBox);
    panel::Ray1().Unload();
  }
}

TEST_F(PanelLoad, WithoutPovrayDefThePathsStayAndTheBoxesStayEmpty) {
  RAY::Incl_Path = "/kept/include";
  RAY::Img_Path = "/kept/images";
  // The 2 in third place would select item 2 of Res_Cmb if this file were applied, so index -1
  // below shows that it was not.
  dir.Write("ORVALENT.CFG", "1,1,2,0,1,0,1,0,0,1,9,3\r\n");
  StartPanel();
  EXPECT_EQ(RAY::Incl_Path, "/kept/include");
  EXPECT_EQ(RAY::Img_Path, "/kept/images");
  EXPECT_EQ(Ray1("Incl_Txt").Text(), "");
  EXPECT_EQ(Ray1("Res_Cmb").ListIndex(), -1);
}

TEST_F(PanelLoad, DamagedPovrayDefLoadsWithoutCrash) {
  struct Case { std::string file; std::string incl, img; };
  // The first two characters of a line are dropped whatever they are: the lines "+" and "x" give
  // empty paths, and of three NULs one is left. Bytes that are not UTF-8 come through unchanged.
  // The literal with NULs is given its length, 11, because a string built without it would end at
  // the first NUL.
  const Case cases[] = {
      {"", "", ""},
      {"+l/only/one \r\n", "/only/one", ""},
      {"\r\n\r\n", "", ""},
      {"+\r\nx\r\n", "", ""},
      {"+l" + std::string(60000, 'a') + " \r\n+lb\r\n", std::string(60000, 'a'), "b"},
      {"+l/\xff\xfe/dir \r\n+l\xc3(\r\n", "/\xff\xfe/dir", "\xc3("},
      {std::string("\0\0\0\r\n+l/x\r\n", 11), std::string("\0", 1), "/x"},
  };
  for (const Case& c : cases) {
    dir.Write("POVRAY.DEF", c.file);
    StartPanel();
    EXPECT_EQ(RAY::Incl_Path, c.incl);
    EXPECT_EQ(RAY::Img_Path, c.img);
    // Draws the form while its boxes come from these odd bytes, so that drawing is tried as well
    // as loading.
    ui.Draw();
    panel::Ray1().Unload();
  }
}

// The paths stay as they were; ORVALENT.CFG is read only beside a regular
// POVRAY.DEF, as beside a readable one.
TEST_F(PanelLoad, AnUnusablePovrayDefIsWarnedAboutByNameAndReason) {
  dir.Write("ORVALENT.CFG", "1,1,2,0,1,0,1,0,0,1,9,3\r\n");
  // fault is the warning's text after the file name. The last case has two good lines of 7 bytes
  // before 65536 blanks, 65550 bytes in all: its paths are not taken over, but the settings file
  // beside it is still read.
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string fault;
    bool settingsRead;
  } cases[] = {
      {"a directory", [] { mkdir("POVRAY.DEF", 0755); },
       "could not be read:\r\nNot a regular file but a directory", false},
      {"a FIFO", [] { mkfifo("POVRAY.DEF", 0644); }, "could not be read:\r\nNot a regular file but a FIFO", false},
      {"a link to itself", [] { symlink("POVRAY.DEF", "POVRAY.DEF"); },
       "could not be read:\r\nToo many levels of symbolic links", false},
      {"too long", [&] { dir.Write("POVRAY.DEF", "+l/a \r\n+l/b \r\n" + std::string(65536, ' ')); },
       "could not be read whole:\r\nIt is longer than 65536 bytes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove deletes a symbolic link itself without following it, and just returns false when
    // nothing is there, as in the first round.
    std::filesystem::remove("POVRAY.DEF");
    c.make();
    RAY::Incl_Path = "/before";
    ui.boxes.clear();
    ui.Answer(plat::kResultOk);
    StartPanel();
    EXPECT_EQ(ui.boxes, (std::vector<headless::BoxRecord>{{"POVRAY.DEF " + c.fault, 0, "WARNING", true}}));
    EXPECT_EQ(RAY::Incl_Path, "/before");
    EXPECT_EQ(Ray1("Incl_Txt").Text(), "");
    EXPECT_EQ(Ray1("Res_Cmb").ListIndex(), c.settingsRead ? 2 : -1);
    panel::Ray1().Unload();
  }
}

TEST_F(PanelLoad, APovrayDefTheUserMayNotReadIsWarnedAbout) {
  // The other user has to be able to enter the directory, or the failure would not come from the
  // file's own mode.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  dir.Write("POVRAY.DEF", "+l/a \r\n+l/b \r\n");
  ASSERT_EQ(chmod("POVRAY.DEF", 0), 0);
  // Root can read a file of mode 0, so the load must run as an ordinary user. The closure sums up
  // its checks in one bool, which has to come back as Held.
  AsUser result = testing_support::RunAsOrdinaryUser([&] {
    ui.Answer(plat::kResultOk);
    StartPanel();
    return ui.boxes == std::vector<headless::BoxRecord>{
                           {"POVRAY.DEF could not be read:\r\nPermission denied", 0, "WARNING", true}} &&
           RAY::Incl_Path.empty();
  });
  if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(result, AsUser::Held);
}

}  // namespace
