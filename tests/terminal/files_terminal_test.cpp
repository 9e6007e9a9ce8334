// The file services as a user meets them in a terminal: files that are no
// regular files, and a full disk, each giving a WARNING and losing nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "support/ordinary_user.h"
#include "support/scratch_mount.h"
#include "support/what_a_file_is.h"
#include "terminal_support.h"

namespace {

using testing_support::AsUser;
using testing_support::ScratchMount;
using testing_support::TerminalTest;

// Screen cells of the controls on the road.
constexpr term::Pos kWriteCfg{22, 8}, kBrowseWorkFile{15, 22};
constexpr term::Pos kFileRow{6, 12}, kAdd{7, 37}, kWorkEntry{7, 50}, kWorkText{6, 50}, kEdit{15, 37};
constexpr term::Pos kSaveFile{5, 5}, kRename{5, 16};

class FilesTerminal : public TerminalTest {
 protected:
  // The panel, with POVRAY.DEF naming the test's scenes directory.
  term::TmuxSession& StartWithScenes() {
    mkdir((dir.path() + "/scenes").c_str(), 0755);
    dir.Write("POVRAY.DEF", "+l/usr/share/povray/include \r\n+l" + dir.path() + "/scenes \r\n");
    return StartPanel();
  }
  void Click(term::Pos p) { ASSERT_TRUE(session_->Click(p.row, p.col)) << session_->Dump(); }
  void OpenWorkFiles() {
    Click(kBrowseWorkFile);
    ASSERT_TRUE(session_->WaitForText("WORK FILES")) << session_->Dump();
  }
  // Waits for the WARNING with these lines, then presses OK.
  void Acknowledge(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ASSERT_TRUE(session_->WaitForText(line)) << line << "\n" << session_->Dump();
    EXPECT_TRUE(session_->Find("WARNING"));
    session_->Keys("Enter");
    ASSERT_TRUE(session_->WaitFor([&](const term::TmuxSession& s) { return !s.Find(lines[0]); }))
        << session_->Dump();
  }
  // The editor on the scene, put on the work list from the first row of the file list.
  void EditFirstScene(const std::string& name) {
    OpenWorkFiles();
    Click(kFileRow);
    Click(kAdd);
    ASSERT_TRUE(session_->WaitFor([&](const term::TmuxSession& s) {
      return s.Screen()[7].find(name) != std::string::npos;
    })) << session_->Dump();
    Click(kWorkEntry);
    Click(kEdit);
    ASSERT_TRUE(session_->WaitForText(" " + name + " ")) << session_->Dump();
  }
};

// As root a link to a device used to be replaced by a regular file.
TEST_F(FilesTerminal, WriteCfgThroughALinkToADeviceWarnsAndLeavesTheDevice) {
  const std::string device = dir.path() + "/null";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node";
  ASSERT_EQ(symlink("null", (dir.path() + "/ORVALENT.CFG").c_str()), 0);
  StartPanel();
  Click(kWriteCfg);
  Acknowledge({"ORVALENT.CFG could not be written:",
               "Not a regular file but a character device (the link leads to null)"});
  struct stat st {};
  ASSERT_EQ(lstat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
  EXPECT_FALSE(session_->Find("CONFIG File written!"));
  EXPECT_TRUE(session_->Find("Write .CFG")) << "the panel goes on";
}

// In a directory that everyone may write, another user planted ORVALENT.CFG
// as a link to root's file: Write .CFG refuses it without a question and the
// file stays as it was. The same link made by root is followed, and the
// question names the file that OK changes.
TEST_F(FilesTerminal, WriteCfgRefusesAnotherUsersLinkInASharedDirectoryAndNamesTheTargetOfItsOwn) {
  const std::string old = "0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  const std::string cfg = dir.path() + "/ORVALENT.CFG";
  dir.Write("victim", old);
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  AsUser made = testing_support::RunAsOrdinaryUser([&] { return symlink("victim", cfg.c_str()) == 0; });
  if (made == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  ASSERT_EQ(made, AsUser::Held);
  StartPanel();
  Click(kWriteCfg);
  Acknowledge({"ORVALENT.CFG could not be written:",
               "ORVALENT.CFG is a link to victim made by another user in a shared directory:", "it is not followed"});
  EXPECT_EQ(dir.Read("victim"), old);

  ASSERT_EQ(unlink(cfg.c_str()), 0);
  ASSERT_EQ(symlink("victim", cfg.c_str()), 0);
  Click(kWriteCfg);
  ASSERT_TRUE(session_->WaitForText("The link ORVALENT.CFG leads to victim: that file is written."))
      << session_->Dump();
  EXPECT_TRUE(session_->Find("File already exists! Overwrite?")) << session_->Dump();
  auto ok = session_->Find("[ OK ]");
  ASSERT_TRUE(ok) << session_->Dump();
  Click({ok->row, ok->col + 2});
  ASSERT_TRUE(session_->WaitForText("CONFIG File written!")) << session_->Dump();
  EXPECT_EQ(dir.Read("victim"), "-1,-1,-1,-1,0,0,0,0,0,0,0,0\r\n");
}

// RENAME to the name of root's own link asks with the line that names where
// it leads, and SAVE FILE then writes that file, the link left a link; the
// name of a link another user planted in the shared scenes directory is
// refused at once, and the file it leads to stays as it was.
TEST_F(FilesTerminal, TheEditorsQuestionNamesALinksTargetAndAnotherUsersLinkIsRefused) {
  StartWithScenes();
  const std::string scenes = dir.path() + "/scenes";
  const std::string scene = "sphere { <0, 1, 2>, 2 }\r\n";
  dir.Write("scenes/BALL.POV", scene);
  mkdir((scenes + "/kept").c_str(), 0755);
  dir.Write("scenes/kept/other.pov", "theirs\r\n");
  ASSERT_EQ(symlink("kept/other.pov", (scenes + "/OTHER.POV").c_str()), 0);
  EditFirstScene("BALL.POV");  // BALL.POV comes before OTHER.POV
  Click(kRename);
  ASSERT_TRUE(session_->WaitForText("New Name: ")) << session_->Dump();
  session_->Type("other.pov\r");
  for (const std::string& part : {std::string("OTHER.POV exists already: SAVE FILE would replace it."),
                                  std::string("Take this name?"), "The link " + scenes + "/OTHER.POV leads to",
                                  scenes + "/kept/other.pov: that file is written."})
    ASSERT_TRUE(session_->WaitForText(part)) << part << "\n" << session_->Dump();
  auto ok = session_->Find("[ OK ]");
  ASSERT_TRUE(ok) << session_->Dump();
  Click({ok->row, ok->col + 2});
  ASSERT_TRUE(session_->WaitForText(" OTHER.POV ")) << session_->Dump();
  Click(kSaveFile);
  for (int k = 0; k < 100 && dir.Read("scenes/kept/other.pov") != scene; ++k) usleep(20 * 1000);
  EXPECT_EQ(dir.Read("scenes/kept/other.pov"), scene);
  struct stat st {};
  ASSERT_EQ(lstat((scenes + "/OTHER.POV").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";

  dir.Write("scenes/victim", scene);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);  // the ordinary user reaches the scenes
  ASSERT_EQ(chmod(scenes.c_str(), 01777), 0);
  AsUser made = testing_support::RunAsOrdinaryUser(
      [&] { return symlink("victim", (scenes + "/MINE.POV").c_str()) == 0; });
  if (made == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  ASSERT_EQ(made, AsUser::Held);
  Click(kRename);
  ASSERT_TRUE(session_->WaitForText("New Name: ")) << session_->Dump();
  session_->Type("mine.pov\r");
  Acknowledge({"Cannot write " + scenes + "/MINE.POV:", "The name stays OTHER.POV."});
  EXPECT_FALSE(session_->Find("exists already")) << "no question before the refusal";
  EXPECT_TRUE(session_->WaitForText(" OTHER.POV ")) << session_->Dump();
  EXPECT_EQ(dir.Read("scenes/victim"), scene);
}

// A name typed into the work list that names a FIFO: the editor opens with
// the WARNING at once, where the program used to wait for a writer.
TEST_F(FilesTerminal, TheEditorOnAFifoWarnsAtOnce) {
  StartWithScenes();
  ASSERT_EQ(mkfifo((dir.path() + "/scenes/PIPE.POV").c_str(), 0644), 0);
  OpenWorkFiles();
  Click(kWorkText);
  session_->Type("PIPE.POV");
  ASSERT_TRUE(session_->WaitForText("PIPE.POV")) << session_->Dump();
  Click(kEdit);
  Acknowledge({"Cannot read " + dir.path() + "/scenes/PIPE.POV:", "Not a regular file but a FIFO"});
  EXPECT_TRUE(session_->WaitForText(" PIPE.POV ")) << session_->Dump();
  EXPECT_TRUE(session_->Find("SAVE FILE"));
}

// Scenes on a small tmpfs that is full: SAVE FILE of a longer text is
// refused with the system's reason, and the file keeps its bytes.
TEST_F(FilesTerminal, SaveFileOnAFullDiskWarnsAndKeepsTheOldBytes) {
  StartWithScenes();
  ScratchMount disk = ScratchMount::Tmpfs(dir.path() + "/scenes", 64 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  std::string scene;
  while (scene.size() < 8192) scene += "sphere { <0, 1, 2>, 2 }\r\n";
  scene.resize(8190);
  scene += "\r\n";
  dir.Write("scenes/BALL.POV", scene);
  ASSERT_GT(testing_support::FillFileSystem(dir.path() + "/scenes"), 0u);
  EditFirstScene("BALL.POV");  // BALL.POV comes before filler
  session_->Type("more ");
  ASSERT_TRUE(session_->WaitForText("more sphere")) << session_->Dump();
  Click(kSaveFile);
  Acknowledge({"Cannot write " + dir.path() + "/scenes/BALL.POV:", "No space left on device"});
  EXPECT_EQ(dir.Read("scenes/BALL.POV"), scene);
  EXPECT_TRUE(session_->Find("more sphere")) << "the text stays in the editor";
}

// Write .CFG over a file with an ACL that lets nobody write, a note and a
// file attribute: the new choices are in it, and all three are still there.
TEST_F(FilesTerminal, WriteCfgKeepsTheFilesAclAndAttributes) {
  dir.Write("ORVALENT.CFG", "0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  ASSERT_TRUE(testing_support::GiveAclAndAttributes(dir.path() + "/ORVALENT.CFG"));
  const std::string before = testing_support::WhatAFileIs(dir.path() + "/ORVALENT.CFG");
  StartPanel();
  Click({11, 71});  // Qual_Scroll's right arrow: quality 1
  Click(kWriteCfg);
  ASSERT_TRUE(session_->WaitForText("File already exists! Overwrite?")) << session_->Dump();
  auto ok = session_->Find("[ OK ]");
  ASSERT_TRUE(ok) << session_->Dump();
  Click({ok->row, ok->col + 2});
  ASSERT_TRUE(session_->WaitForText("CONFIG File written!")) << session_->Dump();
  session_->Keys("Enter");
  EXPECT_EQ(dir.Read("ORVALENT.CFG"), "-1,-1,-1,-1,0,0,0,0,0,0,1,0\r\n");
  EXPECT_EQ(testing_support::WhatAFileIs(dir.path() + "/ORVALENT.CFG"), before);
}

// A scene with a second hard link on a file system that cannot reserve the
// space of an overwrite: SAVE FILE says why and what to do, and RENAME then
// saves the text under the new name.
TEST_F(FilesTerminal, SaveFileOfAHardLinkedSceneThatCannotBeRiskedPointsToRename) {
  StartWithScenes();
  ScratchMount disk = ScratchMount::Image("ext2", dir.path() + "/scenes", "4M");
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  const std::string scene = "sphere { <0, 1, 2>, 2 }\r\n";
  dir.Write("scenes/BALL.POV", scene);
  ASSERT_EQ(link((dir.path() + "/scenes/BALL.POV").c_str(), (dir.path() + "/scenes/LINKED.POV").c_str()), 0);
  EditFirstScene("BALL.POV");
  session_->Type("more ");
  ASSERT_TRUE(session_->WaitForText("more sphere")) << session_->Dump();
  Click(kSaveFile);
  Acknowledge({"Cannot write " + dir.path() + "/scenes/BALL.POV:", "Not risked: it has other hard links,",
               "RENAME to save it under another name."});
  EXPECT_EQ(dir.Read("scenes/LINKED.POV"), scene);
  Click(kRename);
  ASSERT_TRUE(session_->WaitForText("New Name: ")) << session_->Dump();
  session_->Type("other.pov\r");
  ASSERT_TRUE(session_->WaitForText(" OTHER.POV ")) << session_->Dump();
  Click(kSaveFile);
  for (int k = 0; k < 100 && dir.Read("scenes/OTHER.POV").empty(); ++k) usleep(20 * 1000);
  EXPECT_EQ(dir.Read("scenes/OTHER.POV"), "more " + scene);
  EXPECT_EQ(dir.Read("scenes/BALL.POV"), scene);
  EXPECT_FALSE(session_->Find("WARNING")) << session_->Dump();
}

}  // namespace
