// TRACE with --slurm on a real one-node Slurm and the real povray, through
// the headless panel: the batch as one job array of bands, the images joined
// as one local run writes them, the log, the failures, scancel from the
// panel and a panel that comes back to a job that is still running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "cluster/slurm_choice.h"
#include "platform/files/files.h"
#include "platform/process/captured_run.h"
#include "support/panel_fixture.h"
#include "support/slurm_cluster.h"
#include "trace/run_log.h"
#include "trace/slurm_trace.h"

namespace {

using headless::BoxRecord;
using testing_support::PanelTest;
using testing_support::SlurmCluster;

constexpr int kWidth = 320, kHeight = 200;
constexpr size_t kTgaPixels = 18 + kWidth * kHeight * 3;  // header and pixels, without povray's stamp

std::string Scene(const std::string& colour, long busyLoops = 0) {
  return "#declare I = 0;\n#while (I < " + std::to_string(busyLoops) + ") #declare I = I + 1; #end\n"
         "camera { location <0, 2, -5> look_at <0, 0.5, 0> }\n"
         "light_source { <5, 10, -5> color rgb 1 }\n"
         "plane { y, 0 pigment { checker rgb 0 rgb 1 } }\n"
         "sphere { <0, 1, 0>, 1 pigment { rgb " + colour + " } finish { phong 0.8 } }\n";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A Targa of 320x200 with all its pixels, as povray writes it.
bool WholeTga(const std::string& path) {
  std::string d = ReadAll(path);
  auto u16 = [&](size_t at) { return static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8; };
  return d.size() >= kTgaPixels && d[2] == 2 && u16(12) == kWidth && u16(14) == kHeight;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SlurmTrace : public PanelTest {
 protected:
  SlurmTrace() {
    cluster::TheSlurmChoice() = {true, "", 4, 1, ""};
    dir.Write("POVRAY.DEF", "+l/usr/share/povray-3.7/include \r\n+l" + dir.path() + " \r\n");
  }
  ~SlurmTrace() override { cluster::TheSlurmChoice() = {}; }

  void WorkFiles(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) RAY::Work_Files[i] = names[i];
    RAY::Work_Count = static_cast<int16_t>(names.size());
  }
  // Targa at 320x200, quality 9, anti-aliasing off: one run's rows do not
  // depend on the others.
  void StartWithSettings() {
    StartPanel();
    Ray1("Dis_Cmb").Choose(0);
    Ray1("Pal_Cmb").Choose(0);
    Ray1("Res_Cmb").Choose(2);
    Ray1("For_Cmb").Choose(0);
    Ray1("Qual_Scroll").ScrollTo(9);
    Ray1("Aa_Scl").ScrollTo(10);
  }
  void Trace() { Ray1("Tr_Cmd").Click(); }
  std::string Log() { return dir.Read("ORVALENT.LOG"); }
  std::string JobId() { return panel::LoggedSlurmJob(Log()); }
  // Until the job's tasks run, as squeue says.
  std::function<bool()> WhenRunning(const std::function<bool()>& then) {
    return [this, then] {
      plat::CapturedRun q = plat::RunCaptured({"squeue", "-h", "-t", "RUNNING", "-o", "%i"});
      if (q.out.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return false;
      }
      return then();
    };
  }

  SlurmCluster slurm;
};

// Anti-aliased too: the bands start on the whole run's render blocks.
TEST_F(SlurmTrace, FourBandsJoinedGiveTheImageOfALocalRunOfTheSameCommandLine) {
  SKIP_WITHOUT(slurm);
  dir.Write("CHESS.POV", Scene("<1, 0.2, 0.2>"));
  WorkFiles({"CHESS.POV"});
  StartWithSettings();
  Ray1("Aa_Scl").ScrollTo(3);
  cluster::TheSlurmChoice().on = false;
  Trace();
  ASSERT_EQ(ui.runs.size(), 1u);
  ASSERT_FALSE(ui.runs[0].result.Failed());
  std::string local = ReadAll("CHESS.tga");
  std::string localLog = Log();
  ASSERT_EQ(unlink("CHESS.tga"), 0);

  cluster::TheSlurmChoice().on = true;
  Trace();
  EXPECT_EQ(ui.runs.size(), 1u) << "nothing runs on the login node";
  EXPECT_TRUE(ui.boxes.empty());
  std::string joined = ReadAll("CHESS.tga");
  ASSERT_EQ(joined.size(), local.size());
  // povray stamps each image with the time of its render; the rest is the same.
  EXPECT_TRUE(joined.compare(0, kTgaPixels, local, 0, kTgaPixels) == 0) << "the pixels differ";

  std::string id = JobId();
  ASSERT_FALSE(id.empty()) << Log();
  std::string log = Log();
  EXPECT_EQ(Count(log, "Run "), 4) << log;
  EXPECT_EQ(Count(log, "Ended: exit status 0, after "), 4) << log;
  // Each band's command line is the local one, with its rows.
  std::string commandLine = "Command line: povray -iCHESS.POV -oCHESS.tga -d00 +ft +w320 +h200 +q9 +a.3 ";
  ASSERT_NE(localLog.find(commandLine), std::string::npos) << localLog;
  for (const char* rows : {"(band 1 of 4: rows 1 to 64)", "(band 2 of 4: rows 65 to 96)",
                           "(band 3 of 4: rows 97 to 160)", "(band 4 of 4: rows 161 to 200)"})
    EXPECT_NE(log.find(commandLine + "  " + rows), std::string::npos) << rows << "\n" << log;
  EXPECT_NE(log.find("-o\".orvalent/" + id + "/3.tga\""), std::string::npos) << log;
  EXPECT_NE(log.find("+sr161 +er200 +wt1"), std::string::npos) << log;
  for (int band = 0; band < 4; ++band)
    EXPECT_FALSE(plat::FileExists(".orvalent/" + id + "/" + std::to_string(band) + ".tga")) << "joined, not kept";
  // The tracer's own words, as plain text lines as after a local run.
  EXPECT_NE(log.find("\r\nRender Options\r\n"), std::string::npos) << log;
  EXPECT_EQ(panel::LoggedImages(log), std::vector<std::string>{"CHESS.tga"});
  EXPECT_EQ(Ray1("Slurm_Lbl").Caption(), "Slurm job " + id + ": 0 pending, 0 running, 4 done, 0 failed");
  EXPECT_EQ(Ray1("Slurm_Keys_Lbl").Caption(), "");
  EXPECT_EQ(Ray1("Tr_Cmplt_Lbl").Caption(), " 1");
  // While it was followed, the panel showed the job and the keys that stop it.
  EXPECT_GT(ui.waits, 0);
  EXPECT_NE(ui.lastWaitFrame.RowText(19).find("Slurm job " + id + ": "), std::string::npos);
  EXPECT_NE(ui.lastWaitFrame.RowText(20).find("Esc or Ctrl-C: cancel the job"), std::string::npos);
}

TEST_F(SlurmTrace, ABatchOfThreeScenesIsOneJobArrayWithATaskPerBand) {
  SKIP_WITHOUT(slurm);
  cluster::TheSlurmChoice().bands = 2;
  dir.Write("RED.POV", Scene("<1, 0, 0>"));
  dir.Write("GREEN.POV", Scene("<0, 1, 0>"));
  dir.Write("BLUE.POV", Scene("<0, 0, 1>"));
  WorkFiles({"RED.POV", "GREEN.POV", "BLUE.POV"});
  StartWithSettings();
  Trace();
  EXPECT_TRUE(ui.boxes.empty());
  std::string id = JobId();
  // One job: its six tasks, all done, as Slurm keeps them.
  plat::CapturedRun q = plat::RunCaptured({"squeue", "-h", "-r", "--states=all", "-o", "%i %T"});
  EXPECT_EQ(Count(q.out, " COMPLETED\n"), 6) << q.out;
  for (int k = 0; k < 6; ++k) EXPECT_NE(q.out.find(id + "_" + std::to_string(k) + " COMPLETED"), std::string::npos) << q.out;
  EXPECT_EQ(Count(q.out, "\n"), 6) << "one job, no other: " << q.out;
  EXPECT_EQ(panel::LoggedImages(Log()), (std::vector<std::string>{"RED.tga", "GREEN.tga", "BLUE.tga"}));
  EXPECT_NE(Log().find("Run 6 of 6\r\n"), std::string::npos);
  for (const char* image : {"RED.tga", "GREEN.tga", "BLUE.tga"}) EXPECT_TRUE(WholeTga(image)) << image;
  EXPECT_EQ(Ray1("Tr_Cmplt_Lbl").Caption(), " 3");
}

// A scene that povray refuses fails in every band; the box names its first
// band with povray's first error, and offers its line. The other scene is whole.
TEST_F(SlurmTrace, AFailedBandFailsItsSceneAloneWithItsFirstErrorAndLine) {
  SKIP_WITHOUT(slurm);
  dir.Write("GOOD.POV", Scene("<1, 1, 0>"));
  dir.Write("BAD.POV", "camera { location <0, 2, -5> look_at 0 }\nsphere { <0, 1, 0>, 1\n");
  WorkFiles({"GOOD.POV", "BAD.POV"});
  StartWithSettings();
  ui.Answer(plat::kResultCancel);
  Trace();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0],
            (BoxRecord{"The ray tracer failed on:\r\n"
                       "BAD.POV band 1 of 4 (exit status 1)\r\n"
                       "  File 'BAD.POV' line 2: Parse Error: No matching } in 'sphere', End of File found instead\r\n"
                       "F2 on the panel shows the last run.\r\n"
                       "Open BAD.POV at line 2 in the editor?",
                       plat::kOkCancel, "WARNING", true}));
  EXPECT_TRUE(WholeTga("GOOD.tga"));
  EXPECT_FALSE(plat::FileExists("BAD.tga")) << "no image is made of a failed scene";
  EXPECT_EQ(panel::LoggedImages(Log()), std::vector<std::string>{"GOOD.tga"});
  EXPECT_EQ(Count(Log(), "Ended: exit status 1, after "), 4);
}

// A task that Slurm ends (here scancel of that one task, as a node that dies
// ends it) fails its scene as Slurm reports it; the old image stays as it was.
TEST_F(SlurmTrace, ATaskThatSlurmEndsFailsItsSceneAsSlurmReportsIt) {
  SKIP_WITHOUT(slurm);
  dir.Write("SLOW.POV", Scene("<0, 1, 1>", 4000000));
  dir.Write("SLOW.tga", "the image of an earlier TRACE");
  WorkFiles({"SLOW.POV"});
  StartWithSettings();
  bool sent = false;
  ui.onWait = WhenRunning([&] {
    if (!sent) sent = plat::RunCaptured({"scancel", JobId() + "_2"}).Succeeded();
    return false;
  });
  ui.Answer(plat::kResultCancel);
  Trace();
  ASSERT_TRUE(sent);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"The ray tracer failed on:\r\n"
                                    "SLOW.POV band 3 of 4 (CANCELLED on Slurm)\r\n"
                                    "Show the last run?",
                                    plat::kOkCancel, "WARNING", true}));
  EXPECT_EQ(ReadAll("SLOW.tga"), "the image of an earlier TRACE");
  EXPECT_NE(Log().find("Ended: CANCELLED on Slurm\r\n"), std::string::npos) << Log();
  EXPECT_EQ(Count(Log(), "Ended: exit status 0, after "), 3) << Log();
}

// A node that dies while its tasks run (Slurm told that it is down): Slurm
// requeues them, and the panel says why they wait, until the user cancels.
TEST_F(SlurmTrace, TasksOfANodeThatDiesAreRequeuedAndThePanelSaysWhyTheyWait) {
  SKIP_WITHOUT(slurm);
  dir.Write("SLOW.POV", Scene("<0, 1, 1>", 40000000));
  WorkFiles({"SLOW.POV"});
  StartWithSettings();
  bool downed = false;
  std::string shown;
  auto downTheNode = WhenRunning([&] {
    downed = plat::RunCaptured({"scontrol", "update", "NodeName=" + slurm.Node(), "State=DOWN", "Reason=died"})
                 .Succeeded();
    return false;
  });
  // Esc once the panel says why the requeued tasks wait.
  ui.onWait = [&] {
    if (!downed) return downTheNode();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = Ray1("Slurm_Keys_Lbl").Caption();
    return shown.find("; pending: ") != std::string::npos;
  };
  ui.Answer(plat::kResultOk);
  ui.Answer(plat::kResultCancel);
  Trace();
  ASSERT_TRUE(downed);
  EXPECT_EQ(shown, "Esc or Ctrl-C: cancel the job; pending: BeginTime");
  ASSERT_EQ(ui.boxes.size(), 2u);
  // Requeued, the tasks wait for a begin time Slurm sets; cancelled, they say so.
  EXPECT_EQ(ui.boxes[1], (BoxRecord{"The ray tracer failed on:\r\n"
                                    "SLOW.POV band 1 of 4 (CANCELLED on Slurm (BeginTime))\r\n"
                                    "scancel stopped Slurm job " + JobId() + ".\r\n"
                                    "Show the last run?",
                                    plat::kOkCancel, "WARNING", true}));
  EXPECT_FALSE(plat::FileExists("SLOW.tga"));
}

TEST_F(SlurmTrace, EscAsksAndScancelsTheJobFromThePanel) {
  SKIP_WITHOUT(slurm);
  // Parsing alone takes minutes, so that no band ends before the cancel
  // on a machine loaded by other builds or a sanitizer.
  dir.Write("SLOW.POV", Scene("<0, 1, 1>", 400000000));
  WorkFiles({"SLOW.POV"});
  StartWithSettings();
  int asked = 0;
  // Cancel the first time, OK the second.
  ui.onWait = WhenRunning([&] { return ++asked <= 2; });
  ui.Answer(plat::kResultCancel);
  ui.Answer(plat::kResultOk);
  ui.Answer(plat::kResultCancel);
  Trace();
  std::string id = JobId();
  // The bands were stopped: none ran to its end.
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(plat::FileExists(".orvalent/" + id + "/" + std::to_string(k) + ".end")) << k;
  ASSERT_EQ(ui.boxes.size(), 3u);
  BoxRecord question{"Cancel Slurm job " + id + "?\r\nIts bands not yet ended are stopped; their scenes get no image.",
                     plat::kOkCancelDefaultCancel, "WARNING", true};
  EXPECT_EQ(ui.boxes[0], question);
  EXPECT_EQ(ui.boxes[1], question);
  EXPECT_EQ(ui.boxes[2], (BoxRecord{"The ray tracer failed on:\r\n"
                                    "SLOW.POV band 1 of 4 (CANCELLED on Slurm)\r\n"
                                    "scancel stopped Slurm job " + id + ".\r\n"
                                    "Show the last run?",
                                    plat::kOkCancel, "WARNING", true}));
  plat::CapturedRun q = plat::RunCaptured({"squeue", "-h", "-r", "--states=all", "-o", "%T"});
  EXPECT_EQ(q.out, "CANCELLED\nCANCELLED\nCANCELLED\nCANCELLED\n");
  EXPECT_FALSE(plat::FileExists("SLOW.tga"));
  EXPECT_EQ(Count(Log(), "Ended: CANCELLED on Slurm\r\n"), 4) << Log();
}

// The panel's process ends while it follows the job (the exception stands
// for that); started again, it finds the job from the log and its work
// directory, follows it to its end and joins its image, once.
TEST_F(SlurmTrace, APanelStartedAgainFollowsItsRunningJobToItsEnd) {
  SKIP_WITHOUT(slurm);
  struct PanelEnded {};
  dir.Write("SLOW.POV", Scene("<0, 1, 1>", 4000000));
  WorkFiles({"SLOW.POV"});
  StartWithSettings();
  ui.onWait = WhenRunning([]() -> bool { throw PanelEnded{}; });
  EXPECT_THROW(Trace(), PanelEnded);
  std::string id = JobId();
  ASSERT_FALSE(id.empty());
  EXPECT_FALSE(plat::FileExists("SLOW.tga"));

  headless::ResetDesktop();
  RAY::ResetShared();
  ui.onWait = nullptr;
  StartPanel();
  panel::FollowUnfinishedSlurmBatch();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(WholeTga("SLOW.tga"));
  EXPECT_EQ(Ray1("Slurm_Lbl").Caption(), "Slurm job " + id + ": 0 pending, 0 running, 4 done, 0 failed");
  EXPECT_EQ(Count(Log(), "Ended: exit status 0, after "), 4) << Log();
  EXPECT_EQ(panel::LoggedImages(Log()), std::vector<std::string>{"SLOW.tga"});
  // Its end is known: the next start leaves it alone.
  int waits = ui.waits;
  panel::FollowUnfinishedSlurmBatch();
  EXPECT_EQ(ui.waits, waits);
}

// No name becomes shell code in the tasks' script.
TEST_F(SlurmTrace, ASceneNameWithShellSignsReachesPovrayWhole) {
  SKIP_WITHOUT(slurm);
  cluster::TheSlurmChoice().bands = 1;
  const std::string name = "a$(touch PWNED)`touch PWNED2`;b.pov";
  dir.Write(name, Scene("<1, 0, 1>"));
  WorkFiles({name});
  StartWithSettings();
  Trace();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(plat::FileExists("PWNED"));
  EXPECT_FALSE(plat::FileExists("PWNED2"));
  EXPECT_TRUE(plat::FileExists("a$(touch PWNED)`touch PWNED2`;b.tga"));
}

// Slurm's refusals come in a WARNING with Slurm's own words; nothing is left
// submitted or half-made.
TEST_F(SlurmTrace, ABatchSlurmDoesNotTakeIsAWarningInSlurmsOwnWords) {
  SKIP_WITHOUT(slurm);
  dir.Write("CHESS.POV", Scene("<1, 0.2, 0.2>"));
  WorkFiles({"CHESS.POV"});
  StartWithSettings();
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string said;
  };
  std::string dead = slurm.DeadControllerConf();
  const Case cases[] = {
      {"a partition that does not exist", [] { cluster::TheSlurmChoice().partition = "nowhere"; },
       "sbatch: error: invalid partition specified: nowhere\r\n"
       "sbatch: error: Batch job submission failed: Invalid partition name specified"},
      {"a job refused: more CPUs than a node has", [] { cluster::TheSlurmChoice().cpusPerBand = 64; },
       "sbatch: error: Batch job submission failed: More processors requested than permitted"},
      {"no controller reachable", [&] { setenv("SLURM_CONF", dead.c_str(), 1); },
       "sbatch: error: Batch job submission failed: Unable to contact slurm controller (connect failure)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cluster::TheSlurmChoice() = {true, "", 4, 1, ""};
    setenv("SLURM_CONF", slurm.Conf().c_str(), 1);
    c.make();
    size_t boxes = ui.boxes.size();
    ui.Answer(plat::kResultOk);
    Trace();
    ASSERT_EQ(ui.boxes.size(), boxes + 1);
    EXPECT_EQ(ui.boxes.back(),
              (BoxRecord{"Slurm did not take the batch:\r\n" + c.said + "\r\nNothing was submitted.", plat::kOkOnly,
                         "WARNING", true}));
  }
  setenv("SLURM_CONF", slurm.Conf().c_str(), 1);
  EXPECT_EQ(plat::RunCaptured({"squeue", "-h", "--states=all"}).out, "");
  EXPECT_FALSE(plat::FileExists("CHESS.tga"));
  EXPECT_FALSE(plat::FileExists("ORVALENT.LOG"));
}

}  // namespace
