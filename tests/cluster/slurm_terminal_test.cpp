// A person using `orvalent --slurm` in a terminal of 80x24 on a real
// one-node Slurm: the choice on the panel, TRACE, the job's state kept
// current, Esc and Ctrl-C asking before scancel, and a panel ended while its
// job runs that follows it again when started anew.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "platform/files/files.h"
#include "support/slurm_cluster.h"
#include "terminal_support.h"

namespace {

using testing_support::SlurmCluster;
using testing_support::TerminalTest;

// Screen cells at 80x24, where the panel stands at row 0 and loses its bottom border.
constexpr term::Pos kBrowseWorkFile{15, 21}, kTrace{22, 21}, kAdd{7, 37}, kReturn{19, 40};
constexpr term::Pos kFirstFile{6, 12}, kSlurmLabel{19, 3}, kSlurmKeys{20, 3};

class SlurmTerminal : public TerminalTest {
 protected:
  SlurmTerminal() {
    dir.Write("POVRAY.DEF", "+l/usr/share/povray-3.7/include \r\n+l" + dir.path() + " \r\n");
    // 320x200 Targa, quality 9, anti-aliasing off.
    dir.Write("ORVALENT.CFG", "0,0,2,0,0,0,0,0,0,0,9,10\r\n");
  }
  void Scene(long busyLoops) {
    dir.Write("SLOW.POV", "#declare I = 0;\n#while (I < " + std::to_string(busyLoops) + ") #declare I = I + 1; #end\n"
                          "camera { location <0, 2, -5> look_at <0, 0.5, 0> }\n"
                          "light_source { <5, 10, -5> color rgb 1 }\n"
                          "sphere { <0, 1, 0>, 1 pigment { rgb <0, 1, 1> } }\n");
  }
  term::TmuxSession& Start() {
    session_ = std::make_unique<term::TmuxSession>("echo $$ >orvalent.pid; SLURM_CONF='" + slurm.Conf() +
                                                       "' exec '" ORVALENT_BINARY "' --slurm --bands 4",
                                                   dir.path(), 80, 24);
    EXPECT_TRUE(S().WaitForText("About")) << S().Dump();
    return S();
  }
  term::TmuxSession& S() { return *session_; }
  void Click(term::Pos p) { ASSERT_TRUE(S().Click(p.row, p.col)) << S().Dump(); }
  void ChooseTheScene() {
    Click(kBrowseWorkFile);
    ASSERT_TRUE(S().WaitForText("WORK FILES")) << S().Dump();
    // ORVALENT.CFG, POVRAY.DEF, SLOW.POV: in byte order.
    Click({kFirstFile.row + 2, kFirstFile.col});
    Click(kAdd);
    Click(kReturn);
    ASSERT_TRUE(S().WaitForText("SLOW.POV")) << S().Dump();
  }

  SlurmCluster slurm;
};

TEST_F(SlurmTerminal, TraceShowsTheJobAndEscOrCtrlCAskBeforeItIsCancelled) {
  SKIP_WITHOUT(slurm);
  Scene(60000000);
  Start();
  // The choice where the job will show, which 80x24 keeps in sight.
  EXPECT_TRUE(WaitForCells(kSlurmLabel.row, kSlurmLabel.col, "Slurm: 4 bands")) << S().Dump();
  ChooseTheScene();
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("4 running, 0 done, 0 failed")) << S().Dump();
  EXPECT_TRUE(WaitForCells(kSlurmLabel.row, kSlurmLabel.col, "Slurm job ")) << S().Dump();
  EXPECT_TRUE(WaitForCells(kSlurmKeys.row, kSlurmKeys.col, "Esc or Ctrl-C: cancel the job")) << S().Dump();

  // Esc asks; Enter takes the default, Cancel, and the job goes on.
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitForText("Cancel Slurm job ")) << S().Dump();
  EXPECT_TRUE(S().Find("Its bands not yet ended are stopped; their scenes get no image.")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& s) { return !s.Find("Cancel Slurm job "); })) << S().Dump();
  EXPECT_TRUE(S().WaitForText("4 running, 0 done, 0 failed")) << S().Dump();

  // Ctrl-C asks too; OK cancels.
  S().Keys("C-c");
  ASSERT_TRUE(S().WaitForText("Cancel Slurm job ")) << S().Dump();
  auto ok = S().Find(" OK ");
  ASSERT_TRUE(ok) << S().Dump();
  Click({ok->row, ok->col + 1});
  ASSERT_TRUE(S().WaitForText("scancel stopped Slurm job ")) << S().Dump();
  EXPECT_TRUE(S().Find("SLOW.POV band 1 of 4 (CANCELLED on Slurm)")) << S().Dump();
  EXPECT_TRUE(S().Find("0 pending, 0 running, 0 done, 4 failed")) << S().Dump();
  // OK, the default, shows the log of the bands at its end.
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("Last run")) << S().Dump();
  EXPECT_TRUE(S().WaitForText("Ended: CANCELLED on Slurm")) << S().Dump();
  EXPECT_FALSE(plat::FileExists(dir.path() + "/SLOW.tga"));
}

TEST_F(SlurmTerminal, APanelEndedWhileItsJobRunsFollowsItAgainWhenStartedAnew) {
  SKIP_WITHOUT(slurm);
  Scene(5000000);
  Start();
  ChooseTheScene();
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("4 running")) << S().Dump();
  pid_t pid = 0;
  std::ifstream(dir.path() + "/orvalent.pid") >> pid;
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& s) { return s.Exited(); })) << S().Dump();
  EXPECT_FALSE(plat::FileExists(dir.path() + "/SLOW.tga"));

  Start();
  ASSERT_TRUE(S().WaitForText("Slurm job ")) << S().Dump();
  ASSERT_TRUE(S().WaitForText("0 pending, 0 running, 4 done, 0 failed")) << S().Dump();
  EXPECT_TRUE(plat::FileExists(dir.path() + "/SLOW.tga"));
  // The panel is the user's again: F3 shows the image the job made.
  S().Keys("F3");
  EXPECT_TRUE(S().WaitFor([](const term::TmuxSession& s) { return !s.Find("About"); })) << S().Dump();
}

}  // namespace
