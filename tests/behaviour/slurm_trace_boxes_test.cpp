// TRACE with --slurm before anything reaches Slurm: the choice on the panel,
// the options a node cannot honour, a machine without sbatch, a scene that
// cannot be split; and the bands themselves. No cluster is needed here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "cluster/bands.h"
#include "cluster/job_dir.h"
#include "cluster/slurm_choice.h"
#include "platform/files/files.h"
#include "platform/process/captured_run.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"
#include "support/grid_cells.h"
#include "support/panel_fixture.h"

namespace {

using cluster::Rows;
using headless::BoxRecord;
using testing_support::PanelTest;
using V = std::vector<std::string>;

// Sets up TRACE with --slurm on one small scene. The Slurm choice, the work list and PATH belong
// to the whole process, not to the form, so they are set before the panel starts, and the choice
// and PATH are put back afterwards.
class SlurmBoxes : public PanelTest {
 protected:
  SlurmBoxes() {
    // Slurm is on with 8 bands and no partition, which the panel shows as "Slurm: 8 bands".
    cluster::TheSlurmChoice() = {true, "", 8, 1, ""};
    dir.Write("POVRAY.DEF", "+l/usr/share/povray-3.7/include \r\n+l" + dir.path() + " \r\n");
    dir.Write("CHESS.POV", "sphere { 0, 1 }\n");
    RAY::Work_Files[0] = "CHESS.POV";
    RAY::Work_Count = 1;
    // A machine without Slurm's commands.
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    // PATH is now the test's directory alone, so sbatch is found only if a test writes one there.
    setenv("PATH", dir.path().c_str(), 1);
  }
  ~SlurmBoxes() override {
    cluster::TheSlurmChoice() = {};
    // Later tests in the same process need the real PATH, for instance to run bash.
    setenv("PATH", oldPath_.c_str(), 1);
  }
  // The third resolution carries a +h, without which the scene could not be split and TRACE would
  // stop earlier than these tests want.
  void Settings() {
    StartPanel();
    Ray1("Res_Cmb").Choose(2);
    Ray1("For_Cmb").Choose(0);
  }
  std::string oldPath_;
};

// The form takes the choice when it loads, so after each change to TheSlurmChoice the test unloads
// the panel and starts it again.
TEST_F(SlurmBoxes, TheChoiceShowsInTheBottomBorderAndWhereTheJobWillShow) {
  StartPanel();
  look::Grid g = ui.Draw();
  EXPECT_EQ(g.RowText(24), "╚═ F1 Help  F2 Last run  F3 Preview ══════════════════════════ Slurm: 8 bands ═╝");
  testing_support::ExpectCells(g, {19, 3, "Slurm: 8 bands ", 0, 7});
  cluster::TheSlurmChoice().partition = "render";
  panel::Ray1().Unload();
  StartPanel();
  // A partition, once set, is added to the caption after "on".
  EXPECT_EQ(Ray1("Slurm_Lbl").Caption(), "Slurm: 8 bands on render");
  // Without --slurm the panel is as it always was.
  cluster::TheSlurmChoice() = {};
  panel::Ray1().Unload();
  StartPanel();
  g = ui.Draw();
  EXPECT_EQ(g.RowText(24), "╚══════════════════════ F1 Help  F2 Last run  F3 Preview ══════════════════════╝");
  EXPECT_EQ(Ray1("Slurm_Lbl").Caption(), "");
}

TEST_F(SlurmBoxes, OptionsThatNeedTheTerminalAreDroppedWithANotice) {
  struct Case {
    std::vector<const char*> checked;
    std::string notice;
  };
  const Case cases[] = {
      {{"Dis_Tr_Chk"}, "Display Trace needs your terminal: the runs on Slurm go without it."},
      {{"Pr_Ex_Chk"}, "Prompt prior exit needs your terminal: the runs on Slurm go without it."},
      {{"Dis_Tr_Chk", "Pr_Ex_Chk"},
       "Display Trace and Prompt prior exit need your terminal: the runs on Slurm go without them."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    ui.boxes.clear();
    // A fresh form has no checks ticked. Without this the ticks of the case before would remain,
    // and a second click on the same box would clear it.
    panel::Ray1().Unload();
    Settings();
    for (const char* box : c.checked) Ray1(box).Click();
    // Two answers, because the notice does not stop TRACE: it goes on and meets the missing
    // sbatch, which raises the second box.
    ui.Answer(plat::kResultOk);
    ui.Answer(plat::kResultOk);
    Ray1("Tr_Cmd").Click();
    // Stops here if a box is missing, since the next line indexes the list.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0], (BoxRecord{c.notice, plat::kOkOnly, "ADVICE", false}));
  }
}

TEST_F(SlurmBoxes, WithoutSbatchNothingIsSubmittedAndTheWarningSaysWhatIsMissing) {
  Settings();
  ui.Answer(plat::kResultOk);
  Ray1("Tr_Cmd").Click();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"sbatch was not found on PATH: --slurm needs Slurm's commands (Debian's "
                                    "slurm-client).\r\nNothing was submitted.",
                                    plat::kOkOnly, "WARNING", true}));
  // The refusal leaves no trace behind: no log is written, and no run is started on this machine
  // in place of the Slurm job.
  EXPECT_FALSE(plat::FileExists("ORVALENT.LOG"));
  EXPECT_TRUE(ui.runs.empty());
}

// In a shared directory another user may make .orvalent first: TRACE works
// only in a directory of the user's own that no one else may write, and
// refuses anything else before sbatch is asked, leaving it as it was.
TEST_F(SlurmBoxes, AWorkDirectoryNotTheUsersOwnIsRefusedBeforeAnythingIsSubmitted) {
  // Every refusal ends alike; the cases differ only in what they say stands at .orvalent.
  const std::string why = ": the panel keeps its Slurm work only in a directory of yours that no one else may "
                          "write; remove or rename it to have a new one made.\r\nNothing was submitted.";
  // The flag asOrdinaryUser decides who runs make and so who owns the result. The open directory
  // gets its mode from a chmod of its own because the umask can take bits away from the mode given
  // to mkdir.
  struct Case {
    const char* what;
    std::function<bool()> make;
    bool asOrdinaryUser;
    std::string refusal;
  } cases[] = {
      {"another user's directory", [] { return mkdir(".orvalent", 0755) == 0; }, true,
       ".orvalent belongs to nobody" + why},
      {"another user's link to a directory",
       [] { return mkdir("elsewhere", 0755) == 0 && symlink("elsewhere", ".orvalent") == 0; }, true,
       ".orvalent is a link to elsewhere" + why},
      {"the user's own link", [] { return mkdir("elsewhere", 0755) == 0 && symlink("elsewhere", ".orvalent") == 0; },
       false, ".orvalent is a link to elsewhere" + why},
      {"the user's own directory that others may write",
       [] { return mkdir(".orvalent", 0755) == 0 && chmod(".orvalent", 0777) == 0; }, false,
       ".orvalent may be written by others (mode 0777)" + why},
      {"a file", [] { return creat(".orvalent", 0644) >= 0; }, false, ".orvalent is not a directory" + why},
  };
  dir.Write("sbatch", "#!/bin/sh\necho asked >>\"$0.asked\"\necho 7\n");
  ASSERT_EQ(chmod("sbatch", 0755), 0);
  // The ordinary user has to be able to create .orvalent here.
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  Settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // For a link, remove_all takes away the link and not what it leads to, so elsewhere needs its
    // own call. Anything left over would make the next mkdir or symlink fail.
    std::filesystem::remove_all(".orvalent");
    std::filesystem::remove_all("elsewhere");
    testing_support::AsUser made =
        c.asOrdinaryUser ? testing_support::RunAsOrdinaryUser(c.make)
                         : (c.make() ? testing_support::AsUser::Held : testing_support::AsUser::Failed);
    if (made == testing_support::AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
    // A setup that failed would leave a plain, usable name and test nothing, so the case goes on
    // only when make has returned true.
    ASSERT_EQ(made, testing_support::AsUser::Held);
    ui.boxes.clear();
    ui.Answer(plat::kResultOk);
    Ray1("Tr_Cmd").Click();
    EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{c.refusal, plat::kOkOnly, "WARNING", true}}));
    // No marker means that sbatch was not run at all.
    EXPECT_FALSE(plat::FileExists("sbatch.asked"));
    // The path is followed through a link, so in the link cases this looks into elsewhere as well.
    EXPECT_FALSE(std::filesystem::exists(".orvalent/task.sh"));
  }
}

TEST_F(SlurmBoxes, AResolutionWithoutItsHeightCannotBeSplit) {
  Settings();
  // The typed text replaces the resolution chosen in Settings and has a width but no +h.
  Ray1("Res_Cmb").SetText("+w400");
  ui.Answer(plat::kResultOk);
  Ray1("Tr_Cmd").Click();
  // There is no sbatch on PATH here either, yet the one box is about the height: whether the scene
  // can be split is settled before sbatch is missed.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"Cannot split CHESS.POV into bands: its height is not known (the resolution "
                                    "has no +h).\r\nNothing was submitted.",
                                    plat::kOkOnly, "WARNING", true}));
}

TEST(Bands, TheRowsPovrayRendersSplitIntoBandsOfNearlyOneHeight) {
  struct Case {
    V argv;
    int bands;
    std::vector<Rows> split;
  };
  // For 480 rows there are 15 blocks of 32, shared among 4 bands as 4, 4, 3 and 4, so the cuts
  // fall after rows 128, 256 and 352. For 200 rows there are 6 whole blocks and 8 rows over; the
  // last band takes them, as in 161 to 200. With +sr0.25 and +er0.6 of 8 rows, 2 rows are passed
  // over and 4.8 is cut to 4, which leaves rows 3 to 4.
  const Case cases[] = {
      // Each band starts on a 32-row block counted from the first row rendered.
      {{"povray", "+w640", "+h480"}, 4, {{1, 128}, {129, 256}, {257, 352}, {353, 480}}},
      {{"povray", "+w320", "+h200"}, 4, {{1, 64}, {65, 96}, {97, 160}, {161, 200}}},
      // No band of a part block alone: it joins the band before.
      {{"povray", "+w320", "+h200"}, 8, {{1, 32}, {33, 64}, {65, 96}, {97, 128}, {129, 160}, {161, 200}}},
      {{"povray", "+h480", "+h20"}, 4, {{1, 20}}},  // the last +h; fewer blocks than bands
      {{"povray", "+h480", "+H64"}, 4, {{1, 32}, {33, 64}}},
      {{"povray", "+h200", "+sr11", "+er100"}, 2, {{11, 42}, {43, 100}}},
      // As measured on povray 3.7: 1 or less is a fraction of the height.
      {{"povray", "+h8", "+sr0.25", "+er0.6"}, 1, {{3, 4}}},
      {{"povray", "+h640", "+sr0.5", "+er1"}, 2, {{321, 480}, {481, 640}}},
      {{"povray", "+h200", "+sr150"}, 1, {{150, 200}}},
  };
  for (const Case& c : cases) {
    std::string why;
    // An empty result means refusal with the reason in why, so why is printed only if a case fails
    // here.
    std::optional<Rows> rows = cluster::RenderedRows(c.argv, why);
    ASSERT_TRUE(rows) << why;
    EXPECT_EQ(cluster::SplitRows(*rows, c.bands), c.split) << c.argv.back();
  }
}

// The reasons are clauses without a capital or full stop because the panel puts them into a
// sentence, after "Cannot split CHESS.POV into bands: ".
TEST(Bands, RowsThatCannotBeToldAreRefusedWithWhy) {
  const std::pair<V, std::string> cases[] = {
      {{"povray", "+w320"}, "its height is not known (the resolution has no +h)"},
      {{"povray", "+h200", "+srx"}, "the line 'x' in +srx is no row number"},
      {{"povray", "+h200", "+sr100", "+er50"}, "it renders no rows (its start line is after its end line)"},
  };
  for (const auto& [argv, expected] : cases) {
    std::string why;
    EXPECT_FALSE(cluster::RenderedRows(argv, why));
    EXPECT_EQ(why, expected);
  }
}

// The output name is replaced where it stands, with its quotes kept. The old +sr10, +ER90 and +WT8
// are taken out whichever case they are written in, and the band's own rows and threads go at the
// end. Other words keep their order.
TEST(Bands, ABandsRunHasItsRowsItsImageAndItsThreads) {
  V argv = {"povray", "-i\"CHESS.POV\"", "-o\"CHESS.tga\"", "+ft", "+h200", "+sr10", "+ER90", "+WT8", "+L\"/x\""};
  EXPECT_EQ(cluster::BandArgv(argv, {11, 50}, ".orvalent/7/1.tga", 2),
            (V{"povray", "-i\"CHESS.POV\"", "-o\".orvalent/7/1.tga\"", "+ft", "+h200", "+L\"/x\"", "+sr11", "+er50",
               "+wt2"}));
}

// The script is the same for every batch: a task runs the words of its own
// file as one command, shell signs and blanks reaching it whole, and leaves
// its end (status, start, end) only once it has ended.
TEST(Bands, ATaskRunsTheWordsOfItsFileWholeAndLeavesItsEnd) {
  testing_support::TempDir dir;
  dir.Write("task.sh", cluster::TaskScript());
  ASSERT_EQ(mkdir(".orvalent", 0755), 0);
  ASSERT_EQ(mkdir(".orvalent/7", 0755), 0);
  // The inner sh takes the fourth word as its $0, so "$@" is the last three words. printf repeats
  // its format for each of them and puts a bar after every one, which shows where each word ended.
  const std::string words[] = {"sh", "-c", "printf '%s|' \"$@\" >out; exit 3", "sh", "a$(touch PWNED)`touch PWNED2`;b",
                               "two words", "*"};
  std::string argv;
  // A zero byte ends each word. No argument can contain one, so blanks, quotes and shell signs
  // need no escaping in the file.
  for (const std::string& w : words) argv += w + '\0';
  dir.Write(".orvalent/7/2.argv", argv);
  // The two variables are what Slurm sets for an array task; here they lead the script to
  // .orvalent/7/2.argv.
  setenv("SLURM_ARRAY_JOB_ID", "7", 1);
  setenv("SLURM_ARRAY_TASK_ID", "2", 1);
  plat::CapturedRun run = plat::RunCaptured({"bash", "task.sh"});
  unsetenv("SLURM_ARRAY_JOB_ID");
  unsetenv("SLURM_ARRAY_TASK_ID");
  // The status of the command becomes the status of the script, so a failed band also counts as
  // failed for Slurm.
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(dir.Read("out"), "a$(touch PWNED)`touch PWNED2`;b|two words|*|");
  // These files would exist if a shell had expanded the fifth word instead of passing it on.
  EXPECT_FALSE(plat::FileExists("PWNED"));
  EXPECT_FALSE(plat::FileExists("PWNED2"));
  std::string end = dir.Read(".orvalent/7/2.end");
  EXPECT_EQ(end.rfind("3 ", 0), 0u) << end;
  // Two blanks part three fields: status, start and end.
  EXPECT_EQ(std::count(end.begin(), end.end(), ' '), 2) << end;
  EXPECT_FALSE(plat::FileExists(".orvalent/7/2.end.new"));
}

// A job's directory is made fresh, whatever stood under its name, and is
// read back only while it and .orvalent are the user's own.
TEST(JobDir, AJobsDirectoryIsMadeFreshAndReadBackOnlyWhileItIsTheUsersOwn) {
  testing_support::TempDir dir;
  ASSERT_EQ(mkdir(".orvalent", 0755), 0);
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  // A link's target is counted from the directory that holds the link, hence the ../ here.
  ASSERT_EQ(symlink("../elsewhere", ".orvalent/7"), 0);
  cluster::ClusterBatch batch{"7", 1700000000, 1, {}};
  cluster::BandTask task;
  task.scene = "CHESS.POV";
  task.argv = {"povray", "+sr1", "+er32"};
  task.image = "CHESS.tga";
  task.bandImage = ".orvalent/7/0.tga";
  task.rows = {1, 32};
  batch.tasks.push_back(task);
  ASSERT_EQ(cluster::WriteJobDir(batch), "");
  // If the link had been followed, the job's files would now lie in elsewhere.
  EXPECT_TRUE(std::filesystem::is_empty("elsewhere"));
  struct stat made {};
  // lstat looks at the name itself; stat would follow a link and report a directory even if the
  // link were still there.
  ASSERT_EQ(lstat(".orvalent/7", &made), 0);
  EXPECT_TRUE(S_ISDIR(made.st_mode));
  std::string why;
  std::optional<cluster::ClusterBatch> read = cluster::ReadJobDir("7", why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->tasks.at(0).argv, task.argv);
  EXPECT_EQ(read->tasks.at(0).bandImage, task.bandImage);
  // An empty string is success for the calls that return one; otherwise it is the reason.
  EXPECT_EQ(cluster::MarkJobDirFinished("7"), "");
  EXPECT_TRUE(cluster::JobDirFinished("7"));

  // From here on the content is unchanged and only the owner differs, so each refusal below is due
  // to ownership alone.
  ASSERT_EQ(chown(".orvalent", testing_support::kNobody, testing_support::kNobody), 0);
  const std::string refused = ".orvalent belongs to nobody: the panel keeps its Slurm work only in a directory of "
                              "yours that no one else may write; remove or rename it to have a new one made.";
  EXPECT_FALSE(cluster::ReadJobDir("7", why));
  EXPECT_EQ(why, refused);
  EXPECT_EQ(cluster::MarkJobDirFinished("7"), refused);
  // The job was marked finished above, but the mark does not count while the directory belongs to
  // someone else.
  EXPECT_FALSE(cluster::JobDirFinished("7"));
  EXPECT_EQ(cluster::WriteJobDir(batch), refused);
}

// Twelve tasks are numbered from 0, so the array is 0-11. sbatch puts the job's number for %A and
// the task's for %a, which sends the output to the same .orvalent/7 style of directory as the task
// files. With --hold no task starts before the job is released, and the directory cannot be named
// until sbatch has given the number.
TEST(Bands, SbatchIsAskedForOneHeldArrayOfTheBatchsTasks) {
  EXPECT_EQ(cluster::SbatchArgv({"render", "1:00:00", 2}, 12, ".orvalent/task.sh"),
            (V{"sbatch", "--parsable", "--hold", "--job-name=orvalent", "--array=0-11", "--ntasks=1",
               "--cpus-per-task=2", "--output=.orvalent/%A/%a.out", "--partition=render", "--time=1:00:00",
               ".orvalent/task.sh"}));
}

}  // namespace
