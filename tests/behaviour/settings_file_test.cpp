/*
 * Drives the panel's form as a user would and checks ORVALENT.CFG, which a click on Wr_Cfg_Cmd
 * writes and the load in StartPanel reads. The fixture's directory is also the working directory,
 * so dir.Write, dir.Read and calls with bare names meet the same file. Answers are queued in ui
 * before the action that raises a box, and ui.boxes then holds the boxes in the order they came.
 * ExpectTheExample and ExpectInitialState are the two outcomes of a load: settings applied whole
 * or not at all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "panel/ray1.h"
#include "support/library_paths_fixture.h"
#include "support/ordinary_user.h"
#include "support/scratch_mount.h"
#include "support/what_a_file_is.h"

namespace {

using headless::BoxRecord;
using testing_support::AsUser;
using testing_support::LibraryPathsTest;
using testing_support::ScratchMount;

class SettingsFile : public LibraryPathsTest {
 protected:
  SettingsFile() { dir.Write("POVRAY.DEF", "+l/inc \r\n+l/img \r\n"); }

  // The example: second display card, second palette, third resolution,
  // first format; display, prompt and buffer on; quality 9, anti-aliasing 3.
  void ChooseTheExample() {
    Ray1("Dis_Cmb").Choose(1);
    Ray1("Pal_Cmb").Choose(1);
    Ray1("Res_Cmb").Choose(2);
    Ray1("For_Cmb").Choose(0);
    for (const char* check : {"Dis_Tr_Chk", "Pr_Ex_Chk", "Buf_Chk"}) Ray1(check).Click();
    Ray1("Qual_Scroll").ScrollTo(9);
    Ray1("Aa_Scl").ScrollTo(3);
  }
  void ExpectTheExample() {
    EXPECT_EQ(Ray1("Dis_Cmb").Text(), "1 VGA 320x200");
    EXPECT_EQ(Ray1("Pal_Cmb").ListIndex(), 1);
    EXPECT_EQ(Ray1("Res_Cmb").Text(), "+w320 +h200   ");
    EXPECT_EQ(Ray1("For_Cmb").Text(), "t Targa");
    // The order of the names is the order of the checks in the file, numbers 5 to 10, so the two
    // arrays must stay in step.
    const int checks[] = {1, 0, 1, 0, 0, 1};
    const char* names[] = {"Dis_Tr_Chk", "Verb_Chk", "Pr_Ex_Chk", "En_Ex_Chk", "Con_Tr_Chk", "Buf_Chk"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Ray1(names[k]).Value(), checks[k]) << names[k];
    EXPECT_EQ(Ray1("Qual_Scroll").Value(), 9);
    EXPECT_EQ(Ray1("Qual_Txt").Text(), " 9");
    EXPECT_EQ(Ray1("Aa_Scl").Value(), 3);
    // Aa_Scl counts in tenths: 3 shows as " .3" and 10 as " 1".
    EXPECT_EQ(Ray1("Aa_Txt").Text(), " .3");
  }
  void ExpectInitialState() {
    for (const char* combo : {"Dis_Cmb", "Pal_Cmb", "Res_Cmb", "For_Cmb"}) {
      EXPECT_EQ(Ray1(combo).ListIndex(), -1) << combo;
      EXPECT_EQ(Ray1(combo).Text(), "Click Arrow") << combo;
    }
    for (const char* check : {"Dis_Tr_Chk", "Verb_Chk", "Pr_Ex_Chk", "En_Ex_Chk", "Con_Tr_Chk", "Buf_Chk"})
      EXPECT_EQ(Ray1(check).Value(), 0) << check;
    // The untouched label has no leading blank, while a value set through the scroll bar shows
    // one, as in " 9". The text therefore also tells whether a change has reached the label.
    EXPECT_EQ(Ray1("Qual_Txt").Text(), "0");
    EXPECT_EQ(Ray1("Aa_Txt").Text(), "0.0");
  }
  // Write .CFG, each of the boxes it brings answered with OK.
  void WriteAnsweringOk(int boxes) {
    // The answers have to be waiting before the click, because the boxes come up while the click
    // is being handled. The count must match the boxes expected: 1 for a first write or a refusal,
    // 2 when the overwrite question comes first.
    for (int k = 0; k < boxes; ++k) ui.Answer(plat::kResultOk);
    Ray1("Wr_Cfg_Cmd").Click();
  }
  // Coming back from the library paths takes the settings from the file again, so whatever was
  // changed after the last write is gone.
  void BrowseAndReturn() {
    Ray1("B_Path_Cmd").Click();
    Dirpath("Ok_Dir_Sel_Cmd").Click();
  }
};

// This question comes only when a file already stands under the name; after OK the advice below
// follows it as a second box.
const BoxRecord kOverwrite{"File already exists! Overwrite?", 257, "WARNING", true};
const BoxRecord kCfgWritten{"CONFIG File written!", 0, "ADVICE", false};

TEST_F(SettingsFile, FirstWriteAsksNothingAndHoldsTheExampleLine) {
  StartPanel();
  ChooseTheExample();
  // One answer is enough, for the advice box, as there is no file yet to ask about.
  ui.Answer(plat::kResultOk);
  Ray1("Wr_Cfg_Cmd").Click();
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), "1,1,2,0,1,0,1,0,0,1,9,3\r\n");
  EXPECT_EQ(ui.boxes, std::vector<BoxRecord>{kCfgWritten});
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(SettingsFile, SettingsComeBackAfterATripToTheLibraryPaths) {
  StartPanel();
  ChooseTheExample();
  ui.Answer(plat::kResultOk);
  Ray1("Wr_Cfg_Cmd").Click();
  Ray1("Verb_Chk").Click();  // not written: lost on the way
  BrowseAndReturn();
  ExpectTheExample();
  // The single box is the advice from the write: neither leaving the panel nor reading the file
  // back brings another.
  EXPECT_EQ(ui.boxes.size(), 1u);
}

// A list with nothing chosen has index -1, and that is a legal value in the file, not damage.
// Reading it back must give the "Click Arrow" prompt again and not the first entry.
TEST_F(SettingsFile, UnchosenListIsWrittenAndReadAsMinusOne) {
  StartPanel();
  Ray1("Pal_Cmb").Choose(3);
  Ray1("Aa_Scl").ScrollTo(10);
  ui.Answer(plat::kResultOk);
  Ray1("Wr_Cfg_Cmd").Click();
  // Only the second list was chosen, hence -1,3,-1,-1; then six unticked checks, quality 0 and
  // anti-aliasing 10, the top of its range.
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), "-1,3,-1,-1,0,0,0,0,0,0,0,10\r\n");
  BrowseAndReturn();
  EXPECT_EQ(Ray1("Dis_Cmb").ListIndex(), -1);
  EXPECT_EQ(Ray1("Dis_Cmb").Text(), "Click Arrow");
  EXPECT_EQ(Ray1("Pal_Cmb").Text(), "H Sierra HiCol");
  EXPECT_EQ(Ray1("Aa_Txt").Text(), " 1");
  EXPECT_EQ(Ray1("Qual_Txt").Text(), "0");  // no Change: the value stayed 0
}

// Commas, blanks and line ends of either kind all part the numbers, and the last number needs no
// line end after it.
TEST_F(SettingsFile, CompactBlankSeparatedAndOnePerLineReadAlike) {
  const char* layouts[] = {
      "1,1,2,0,1,0,1,0,0,1,9,3\r\n",
      "1, 1, 2, 0, 1, 0, 1, 0, 0, 1, 9, 3\r\n",
      "1 1 2 0 1 0 1 0 0 1 9 3",
      "1\r\n1\r\n2\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n1\r\n9\r\n3\r\n",
      "1\n1\n2\n0\n1\n0\n1\n0\n0\n1\n9\n3\n",
  };
  for (const char* layout : layouts) {
    SCOPED_TRACE(layout);
    dir.Write("ORVALENT.CFG", layout);
    StartPanel();
    ExpectTheExample();
    // Without the unload the next round would go on with the form already filled by this layout,
    // and StartPanel would prove nothing about the next one.
    panel::Ray1().Unload();
  }
  EXPECT_EQ(ui.boxes.size(), 0u);
}

TEST_F(SettingsFile, ExistingFileIsReplacedOnlyAfterOk) {
  const std::string old = "0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  dir.Write("ORVALENT.CFG", old);
  StartPanel();
  ChooseTheExample();
  // Cancel ends the write at the question: the old bytes stay and no advice follows.
  ui.Answer(plat::kResultCancel);
  Ray1("Wr_Cfg_Cmd").Click();
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), old);
  EXPECT_EQ(ui.boxes, std::vector<BoxRecord>{kOverwrite});
  // The second click needs two answers, one for the question and one for the advice.
  ui.Answer(plat::kResultOk);
  ui.Answer(plat::kResultOk);
  Ray1("Wr_Cfg_Cmd").Click();
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), "1,1,2,0,1,0,1,0,0,1,9,3\r\n");
  // The list was not cleared between the clicks, so the first kOverwrite belongs to the cancelled
  // write and the other two boxes to the one that went through.
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{kOverwrite, kOverwrite, kCfgWritten}));
}

TEST_F(SettingsFile, DamagedFileIsNotAppliedAndTheWarningNamesTheFault) {
  struct Case { std::string file, fault; };
  // At 60000 digits the file stays under the limit of 65536 bytes, so the number itself is
  // refused, and the warning quotes only its beginning.
  const std::string longLine(60000, '7');
  // Each file has one fault, and the fault text counts numbers from 1. A value can pass the 16-bit
  // test and still fail its control's range, as -2 does for a list that allows -1 to 18. In the
  // binary case the literal is split because E is a hex digit and would lengthen the \x7f escape,
  // and the length 10 keeps the zero bytes. The last case has twelve good numbers and fails by
  // size alone.
  const Case cases[] = {
      {"1,1,2,0,1", "It holds 5 of its 12 numbers."},
      {"", "It holds 0 of its 12 numbers."},
      {"1,1,two,0,1,0,1,0,0,1,9,3", "Number 3, \"two\", is no whole number."},
      {"1.5,1,2,0,1,0,1,0,0,1,9,3", "Number 1, \"1.5\", is no whole number."},
      {"1,,2,0,1,0,1,0,0,1,9,3", "Number 2, \"\", is no whole number."},
      {"1,1,2,0,1,0,1,0,0,1,99999,3", "Number 11, \"99999\", is outside 16 bits."},
      {"-2,1,2,0,1,0,1,0,0,1,9,3", "Number 1, \"-2\", is outside -1 to 18 for Dis_Cmb."},
      {"1,1,2,3,1,0,1,0,0,1,9,3", "Number 4, \"3\", is outside -1 to 2 for For_Cmb."},
      {"1,1,2,0,2,0,1,0,0,1,9,3", "Number 5, \"2\", is outside 0 to 1 for Dis_Tr_Chk."},
      {"1,1,2,0,1,0,1,0,0,1,11,3", "Number 11, \"11\", is outside 0 to 9 for Qual_Scroll."},
      {"1,1,2,0,1,0,1,0,0,1,9,11", "Number 12, \"11\", is outside 0 to 10 for Aa_Scl."},
      {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
       "Number 1, \"" + std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "\", is no whole number."},
      {longLine, "Number 1, \"7777777777777777...\", is outside 16 bits."},
      {"1,1,2,0,1,0,1,0,0,1,9,3\r\n" + std::string(65536, ' '), "It is longer than 65536 bytes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    dir.Write("ORVALENT.CFG", c.file);
    ui.boxes.clear();
    ui.beeps = 0;
    // The warning comes up during StartPanel, so its answer is queued first.
    ui.Answer(plat::kResultOk);
    StartPanel();
    // Nothing is applied in part: "1,1,2,0,1,0,1,0,0,1,9,11" has eleven good numbers before the
    // bad one, and still every control is as if there were no file.
    ExpectInitialState();
    EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"ORVALENT.CFG is damaged and was not applied:\r\n" + c.fault +
                                                     "\r\n'Write .CFG' will replace it.",
                                                 0, "WARNING", true}}));
    ui.Draw();
    panel::Ray1().Unload();
  }
}

// Never opened, so a FIFO cannot hang the panel's load.
TEST_F(SettingsFile, ASettingsFileThatIsNoRegularFileIsWarnedAbout) {
  struct Case {
    std::function<void()> make;
    std::string kind;
  } cases[] = {
      {[] { mkfifo("ORVALENT.CFG", 0644); }, "a FIFO"},
      {[] { mkdir("ORVALENT.CFG", 0755); }, "a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The name must be free before make runs, since mkfifo and mkdir fail on an existing one. This
    // call removes a FIFO or an empty directory alike, and in the first round it finds nothing to
    // remove.
    std::filesystem::remove("ORVALENT.CFG");
    c.make();
    ui.boxes.clear();
    ui.Answer(plat::kResultOk);
    StartPanel();
    EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"ORVALENT.CFG could not be read:\r\nNot a regular file but " +
                                                     c.kind,
                                                 0, "WARNING", true}}));
    ExpectInitialState();
    panel::Ray1().Unload();
  }
}

TEST_F(SettingsFile, WriteRepairsADamagedFile) {
  dir.Write("ORVALENT.CFG", "garbage");
  ui.Answer(plat::kResultOk);
  StartPanel();
  ChooseTheExample();
  WriteAnsweringOk(2);
  BrowseAndReturn();
  ExpectTheExample();
  // The three boxes are the damage warning at load, the overwrite question and the advice. The
  // trip to the library paths adds none, which shows that the new file reads without a fault.
  EXPECT_EQ(ui.boxes.size(), 3u);
}

TEST_F(SettingsFile, UnwritableFileGivesTheReasonAndNoAdvice) {
  StartPanel();
  // The directory is made after the load; made before, it would already have raised the warning
  // about reading.
  ASSERT_EQ(mkdir("ORVALENT.CFG", 0755), 0);
  ui.Answer(plat::kResultOk);
  Ray1("Wr_Cfg_Cmd").Click();
  const BoxRecord refused{"ORVALENT.CFG could not be written:\r\nNot a regular file but a directory", 0,
                          "WARNING", true};
  // Although the name is taken, the overwrite question is not asked, and kCfgWritten must not
  // follow a failed write.
  EXPECT_EQ(ui.boxes, std::vector<BoxRecord>{refused});
}

TEST_F(SettingsFile, UnreadableFileStopsAnOrdinaryUser) {
  const std::string old = "0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  dir.Write("ORVALENT.CFG", old);
  // The panel loads while the file is still readable, so the first box in the list comes from the
  // click below and not from this load.
  StartPanel();
  ASSERT_EQ(chmod("ORVALENT.CFG", 0), 0);
  AsUser result = testing_support::RunAsOrdinaryUser([&] {
    ui.Answer(plat::kResultOk);
    ui.Answer(plat::kResultOk);
    Ray1("Wr_Cfg_Cmd").Click();
    panel::Ray1().Unload();
    ui.Answer(plat::kResultOk);
    StartPanel();
    // The size is tested first so that the two indexes after it exist. The first box, the question
    // before the write, is counted but not compared.
    return ui.boxes.size() == 3 &&
           ui.boxes[1] == BoxRecord{"ORVALENT.CFG could not be written:\r\nPermission denied", 0,
                                    "WARNING", true} &&
           ui.boxes[2] == BoxRecord{"ORVALENT.CFG could not be read:\r\nPermission denied", 0,
                                    "WARNING", true};
  });
  // The mode is given back so that the file can be read here, and the old content is checked
  // before a possible skip.
  chmod("ORVALENT.CFG", 0644);
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), old);
  if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(result, AsUser::Held);
}

// Through a link the question names the file that OK changes; another
// user's link in a directory that everyone may write is refused before any
// question, and where it leads stays as it was.
TEST_F(SettingsFile, ThroughALinkTheQuestionNamesItsTargetAndAnotherUsersLinkIsRefused) {
  const std::string old = "0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  std::filesystem::create_directory("kept");
  dir.Write("kept/settings", old);
  ASSERT_EQ(symlink("kept/settings", "ORVALENT.CFG"), 0);
  StartPanel();
  ChooseTheExample();
  // Two answers: the question that names the target, then the advice.
  WriteAnsweringOk(2);
  const BoxRecord named{
      "File already exists! Overwrite?\r\nThe link ORVALENT.CFG leads to kept/settings: that file is written.", 257,
      "WARNING", true};
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{named, kCfgWritten}));
  EXPECT_EQ(dir.Read("kept/settings"), "1,1,2,0,1,0,1,0,0,1,9,3\r\n");

  dir.Write("victim", old);
  // This removes the link only; kept/settings stays.
  ASSERT_EQ(std::remove("ORVALENT.CFG"), 0);
  // With this mode everyone may create names in the directory, which the ordinary user needs for
  // the link below.
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  AsUser made = testing_support::RunAsOrdinaryUser([] { return symlink("victim", "ORVALENT.CFG") == 0; });
  if (made == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  ASSERT_EQ(made, AsUser::Held);
  ui.boxes.clear();
  // A single answer is queued because the refusal must come without the overwrite question before
  // it.
  WriteAnsweringOk(1);
  const BoxRecord refused{"ORVALENT.CFG could not be written:\r\nORVALENT.CFG is a link to victim made by another "
                          "user in a shared directory: it is not followed",
                          0, "WARNING", true};
  EXPECT_EQ(ui.boxes, std::vector<BoxRecord>{refused});
  EXPECT_EQ(dir.Read("victim"), old);
}

}  // namespace

// Write .CFG keeps the file's ACL and attributes; a file that only a write
// in place would keep, on a file system that cannot reserve its space, is
// left as it was, and the box says what to do.
TEST_F(SettingsFile, WriteKeepsTheFilesAclAndAttributesOrSaysWhatToDo) {
  const std::string old = "0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  dir.Write("ORVALENT.CFG", old);
  ASSERT_TRUE(testing_support::GiveAclAndAttributes("ORVALENT.CFG"));
  // The snapshot is compared after the write, so it must be taken once the ACL and attributes are
  // on the file.
  const std::string before = testing_support::WhatAFileIs("ORVALENT.CFG");
  StartPanel();
  ChooseTheExample();
  WriteAnsweringOk(2);
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{kOverwrite, kCfgWritten}));
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), "1,1,2,0,1,0,1,0,0,1,9,3\r\n");
  EXPECT_EQ(testing_support::WhatAFileIs("ORVALENT.CFG"), before);

  ScratchMount disk = ScratchMount::Image("ext2", dir.path() + "/ext2", "4M");
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  // The panel opens ORVALENT.CFG by its bare name, so changing directory points the loaded form at
  // the mounted disk. The dir helper still counts from the test's own directory, hence the ext2/
  // prefix in its calls.
  ASSERT_EQ(chdir("ext2"), 0);
  dir.Write("ext2/ORVALENT.CFG", old);
  // A second hard link rules out putting a new file in place of the old one, as SHARED.CFG would
  // then keep the old content under a file of its own.
  ASSERT_EQ(link("ORVALENT.CFG", "SHARED.CFG"), 0);
  ui.boxes.clear();
  WriteAnsweringOk(2);
  const BoxRecord notRisked{"ORVALENT.CFG could not be written:\r\nNot risked: it has other hard links, which only "
                            "a write in place keeps, and its file system cannot reserve the space of an overwrite "
                            "in place (Operation not supported)\r\nRename or remove ORVALENT.CFG to have a new one "
                            "written.",
                            0, "WARNING", true};
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{kOverwrite, notRisked}));
  // Both names lead to one file, so reading the other name shows that its content was not touched.
  EXPECT_EQ(dir.Read("ext2/SHARED.CFG"), old);
  // A disk cannot ordinarily be unmounted while it is a process's working directory.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
}
