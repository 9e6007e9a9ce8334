// The file services as a user meets them in a terminal: files that are no
// regular files, and a full disk, each giving a WARNING and losing nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "support/scratch_mount.h"
#include "terminal_support.h"

namespace {

using testing_support::ScratchMount;
using testing_support::TerminalTest;

// Screen cells of the controls on the road.
constexpr term::Pos kWriteCfg{22, 8}, kBrowseWorkFile{15, 22};
constexpr term::Pos kFileRow{6, 12}, kAdd{7, 37}, kWorkEntry{7, 50}, kWorkText{6, 50}, kEdit{15, 37};
constexpr term::Pos kSaveFile{5, 5};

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
  OpenWorkFiles();
  Click(kFileRow);  // BALL.POV comes before filler
  Click(kAdd);
  ASSERT_TRUE(session_->WaitFor([](const term::TmuxSession& s) {
    return s.Screen()[7].find("BALL.POV") != std::string::npos;
  })) << session_->Dump();
  Click(kWorkEntry);
  Click(kEdit);
  ASSERT_TRUE(session_->WaitForText(" BALL.POV ")) << session_->Dump();
  session_->Type("more ");
  ASSERT_TRUE(session_->WaitForText("more sphere")) << session_->Dump();
  Click(kSaveFile);
  Acknowledge({"Cannot write " + dir.path() + "/scenes/BALL.POV:", "No space left on device"});
  EXPECT_EQ(dir.Read("scenes/BALL.POV"), scene);
  EXPECT_TRUE(session_->Find("more sphere")) << "the text stays in the editor";
}

}  // namespace
