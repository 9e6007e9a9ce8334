/*
 * Runs batches from the panel with a fake tracer on PATH and compares ORVALENT.LOG, the message
 * boxes and the last run view with what the tracer wrote and how it ended. Tests of the parts
 * beneath follow: the bounded store for a run's output and the function that lays out the log's
 * text. The work list, the panel, the working directory, PATH and TZ are shared by the whole
 * process, so a test that traces twice unloads the panel in between, and one that changes the
 * environment puts it back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>

#include "lastrun/lastrun.h"
#include "platform/process/command.h"
#include "support/fake_tracer.h"
#include "support/ordinary_user.h"
#include "support/panel_fixture.h"
#include "trace/run_log.h"

namespace {

using testing_support::FakeTracerOnPath;
using testing_support::PanelTest;

// The tracer is a member of the derived class, so it is set up after the panel fixture and taken
// down before it.
class RunLog : public PanelTest {
 protected:
  // Fills the work list from the start and sets its count; entries past the count keep their old
  // names. The click returns after the batch has ended, so the log can be read at once. Answers
  // for expected boxes have to be queued before this call.
  void TraceOnce(std::initializer_list<const char*> names) {
    int k = 0;
    for (const char* n : names) RAY::Work_Files[static_cast<size_t>(k++)] = n;
    RAY::Work_Count = static_cast<int16_t>(k);
    StartPanel();
    Ray1("Res_Cmb").Choose(0);
    Ray1("Tr_Cmd").Click();
  }
  // The log with each run's time as "T" and the batch's as "D".
  std::string Log() {
    // The patterns also check the form: a time without exactly two decimals, or a date that is not
    // 25 characters long, stays unmasked and makes the comparison fail.
    std::string log =
        std::regex_replace(dir.Read("ORVALENT.LOG"), std::regex("after [0-9]+\\.[0-9]{2} s"), "after T");
    return std::regex_replace(log, std::regex("^Batch started: [-0-9T:+]{25}\r\n"), "Batch started: D\r\n");
  }
  FakeTracerOnPath tracer;
};

// The arguments as the "Started" line shows them. The "Command line" line has +a0.0 where this has
// +a00.0, so the expected text spells that line out itself.
const std::string kArgs = "-dCC +fC +w80 +h60 +q0 +a00.0";

// Nothing in it acts on a terminal: the bytes are text and CR LF line ends.
void ExpectPlainText(const std::string& log) {
  for (size_t i = 0; i < log.size(); ++i) {
    // The cast matters: with a signed char the bytes of a UTF-8 character would be negative and
    // fail the test against 0x20.
    unsigned char c = static_cast<unsigned char>(log[i]);
    // Steps over a CR LF pair as one; a CR or LF alone goes on to the check and fails it.
    if (c == '\r' && i + 1 < log.size() && log[i + 1] == '\n') ++i;
    else EXPECT_TRUE(c >= 0x20 && c != 0x7f) << "byte " << int(c) << " at " << i << " of\n" << log;
  }
}

TEST_F(RunLog, EachRunWithItsCommandsItsOutputAsPlainTextAndHowItEnded) {
  // Colours, a control byte, a byte that is no UTF-8, a title, a clipboard write, the alternate
  // screen, the mouse, a hidden cursor, and a progress counter.
  tracer.Say("Parsing \\033[1mbold\\033[0m \\001\\0377\\033]0;PWN\\007\\033]52;c;eA==\\033\\\\"
             "\\033[?1049h\\033[?1000h\\033[?25l\\nRendered 1 of 2\\rRendered 2 of 2\\r\\n");
  TraceOnce({"A.POV", "B.POV"});
  const std::string output = "Parsing bold \xEF\xBF\xBD\r\nRendered 2 of 2\r\n";
  EXPECT_EQ(Log(),
            "Batch started: D\r\n\r\n"
            "Run 1 of 2\r\n"
            "Command line: povray -iA.POV -oA -dCC +fC +w80 +h60 +q0 +a0.0 \r\n"
            "Started: povray -i\"A.POV\" -o\"A\" " + kArgs + "\r\n"
            "Output:\r\n" + output +
            "Ended: exit status 0, after T\r\n"
            "Image: A.tga\r\n\r\n"
            "Run 2 of 2\r\n"
            "Command line: povray -iB.POV -oB -dCC +fC +w80 +h60 +q0 +a0.0 \r\n"
            "Started: povray -i\"B.POV\" -o\"B\" " + kArgs + "\r\n"
            "Output:\r\n" + output +
            "Ended: exit status 0, after T\r\n"
            "Image: B.tga\r\n\r\n");
  ExpectPlainText(Log());
  // A batch without failures and with its log written ends without a message box.
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(RunLog, FailedKilledAndMissingTracersAreLoggedWithTheirEnding) {
  // A null path leaves PATH as it is; otherwise it replaces PATH for the run, so that no tracer is
  // found.
  struct Case { const char* what; const char* path; const char* ending; };
  const Case cases[] = {
      {"fail", nullptr, "Output:\r\nEnded: exit status 3, after T\r\n"},
      {"kill", nullptr, "Output:\r\nEnded: signal SIGKILL, after T\r\n"},
      {"", "/nonexistent", "Output:\r\nNot started: povray was not found on PATH, after T\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tracer.Do(c.what);
    // Copied into a string, because the pointer from getenv may no longer hold the old value after
    // setenv.
    std::string path = getenv("PATH");
    if (c.path) setenv("PATH", c.path, 1);
    ui.Answer(plat::kResultOk);
    TraceOnce({"A.POV"});
    // Put back before the checks, so that the next case finds the fake tracer again.
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(Log().find(c.ending), std::string::npos) << Log();
    panel::Ray1().Unload();
  }
}

TEST_F(RunLog, AFloodIsKeptWholeAndALogThatCannotBeWrittenIsReportedOnce) {
  tracer.Do("flood");
  TraceOnce({"A.POV"});
  std::string log = Log();
  EXPECT_NE(log.find("Output:\r\nfake povray output line 0\r\n"), std::string::npos);
  EXPECT_NE(log.find("fake povray output line 2999\r\nEnded: exit status 0"), std::string::npos);
  EXPECT_EQ(log.find("left out"), std::string::npos);
  panel::Ray1().Unload();

  // The log's place is taken: the batch runs, and the final box says so once.
  dir.Write("povray-args.txt", "");
  unlink("ORVALENT.LOG");
  // A directory under the log's name makes writing fail for root too, which taking away write
  // permission would not.
  ASSERT_EQ(mkdir("ORVALENT.LOG", 0755), 0);
  tracer.Do("fail");
  ui.Answer(plat::kResultOk);
  TraceOnce({"A.POV", "B.POV"});
  EXPECT_EQ(testing_support::RecordedRuns(dir.path() + "/povray-args.txt").size(), 2u);
  ASSERT_EQ(ui.boxes.size(), 1u);
  // The tracer failures and the log's failure share one box. The log is named once although two
  // runs were to be logged.
  EXPECT_EQ(ui.boxes[0], (headless::BoxRecord{
                             "The ray tracer failed on:\r\nA.POV (exit status 3)\r\nB.POV (exit status 3)\r\n"
                             "ORVALENT.LOG could not be written: Not a regular file but a directory",
                             0, "WARNING", true}));
  panel::Ray1().Unload();
  tracer.Do("");
  ui.Answer(plat::kResultOk);
  // With all runs successful the log's failure alone is enough to bring up the box.
  TraceOnce({"A.POV"});
  EXPECT_EQ(ui.boxes.back(), (headless::BoxRecord{
                                 "ORVALENT.LOG could not be written: Not a regular file but a directory", 0,
                                 "WARNING", true}));
}

TEST_F(RunLog, TheLastRunViewShowsABatchWhoseLogCouldNotBeWrittenAndWhy) {
  ASSERT_EQ(mkdir("ORVALENT.LOG", 0755), 0);
  tracer.Say("warning: assumed_gamma not specified\\n");
  ui.Answer(plat::kResultOk);
  TraceOnce({"A.POV"});
  ASSERT_EQ(ui.boxes.size(), 1u);
  // F2 opens the last run view. There is no log file to read here, so the text it shows must come
  // from what the program kept of the batch.
  Press(look::Key::F2);
  // The reference is used again after Unload, when F2 opens the view for the second batch.
  plat::Form& view = lastrun::Lastrun();
  ASSERT_EQ(plat::TheDesktop().Active(), &view);
  EXPECT_EQ(view["Label1"].Caption(), "ORVALENT.LOG could not be written: Not a regular file but a directory");
  const std::string& shown = view["Text1"].Text();
  EXPECT_NE(shown.find("Output:\r\nwarning: assumed_gamma not specified\r\nEnded: exit status 0"),
            std::string::npos)
      << shown;
  view.Unload();
  panel::Ray1().Unload();

  // Once a log is written again, it is what the view reads.
  ASSERT_EQ(rmdir("ORVALENT.LOG"), 0);
  tracer.Say("");
  TraceOnce({"B.POV"});
  Press(look::Key::F2);
  EXPECT_EQ(view["Label1"].Caption(), "ORVALENT.LOG");
  EXPECT_NE(view["Text1"].Text().find("B.POV"), std::string::npos);
  // The text kept from the failed log must give way to the new file, or the view would go on
  // showing the older batch.
  EXPECT_EQ(view["Text1"].Text().find("assumed_gamma"), std::string::npos);
}

// The first bytes fill the head, and the tail holds the latest ones after that. With bounds of 4
// and 4, "abcdef" and "ghij" keep "abcd" and "ghij" and leave out the 2 bytes "ef". The last case
// has 19 bytes, so 11 are left out, and its tail "pqrs" is pieced together from three writes.
TEST(KeptOutput, KeepsAllUpToItsBoundsThenTheHeadAndTheTail) {
  struct Case { std::vector<std::string> writes; const char* head; const char* tail; uint64_t leftOut; };
  const Case cases[] = {
      {{"abc"}, "abc", "", 0},
      {{"abcd", "ef"}, "abcd", "ef", 0},
      {{"abcdef", "ghij"}, "abcd", "ghij", 2},
      {{"ab", "cd", "efghijklmnop", "q", "rs"}, "abcd", "pqrs", 11},
  };
  for (const Case& c : cases) {
    plat::KeptOutput kept(4, 4);
    uint64_t total = 0;
    for (const std::string& w : c.writes) {
      kept.Append(w);
      total += w.size();
    }
    EXPECT_EQ(kept.Head(), c.head);
    EXPECT_EQ(kept.Tail(), c.tail);
    EXPECT_EQ(kept.LeftOut(), c.leftOut);
    EXPECT_EQ(kept.Total(), total);
  }
  // A tracer that writes hundreds of megabytes costs the bounds, not its output.
  plat::KeptOutput big;
  const std::string chunk(1 << 20, 'x');
  for (int i = 0; i < 300; ++i) big.Append(chunk);
  EXPECT_EQ(big.Head().size(), plat::KeptOutput::kHead);
  EXPECT_EQ(big.Tail().size(), plat::KeptOutput::kTail);
  // The ull keeps the product in 64 bits whatever the width of size_t.
  EXPECT_EQ(big.LeftOut(), 300ull * chunk.size() - plat::KeptOutput::kHead - plat::KeptOutput::kTail);
}

TEST(RunLogText, SaysWhereAndHowMuchOutputWasLeftOut) {
  panel::LoggedRun run;
  run.commandLine = "povray -iA.POV";
  run.started = "povray -i\"A.POV\"";
  run.result.outcome = plat::RunResult::Outcome::Exited;
  // 18 bytes against bounds of 6 and 5: the head is "line1" with its line end, the tail is
  // "line9", and the 7 bytes of "middle" with its line end are left out.
  run.result.output = plat::KeptOutput(6, 5);
  run.result.output.Append("line1\nmiddle\nline9");
  run.result.seconds = 12.345;
  // The text for no runs is just the heading, so cutting off its length leaves the run's own part,
  // and the local time zone does not matter.
  EXPECT_EQ(panel::RunLogText(0, {run}, 1).substr(panel::RunLogText(0, {}, 1).size()),
            "Run 1 of 1\r\nCommand line: povray -iA.POV\r\nStarted: povray -i\"A.POV\"\r\nOutput:\r\n"
            "line1\r\n[... 7 bytes of output left out here ...]\r\nline9\r\n"
            "Ended: exit status 0, after 12.35 s\r\n\r\n");
}

TEST(RunLogText, BeginsWithTheBatchsLocalTimeAndItsOffset) {
  // In a POSIX TZ value the sign counts westward, so <+0530>-5:30 is five and a half hours ahead
  // of UTC. There 20:14:03 on the 25th becomes 01:44:03 on the 26th, and the date has to move with
  // it.
  struct Case { const char* tz; const char* head; };
  const Case cases[] = {
      {"UTC0", "Batch started: 2026-12-25T20:14:03+00:00\r\n\r\n"},
      {"<+0530>-5:30", "Batch started: 2026-12-26T01:44:03+05:30\r\n\r\n"},
      {"<-0330>3:30", "Batch started: 2026-12-25T16:44:03-03:30\r\n\r\n"},
  };
  const char* old = getenv("TZ");
  // The value is copied before the first setenv, while `old` is kept to tell an unset TZ from an
  // empty one when it is put back.
  std::string before = old ? old : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    setenv("TZ", c.tz, 1);
    // Makes the C library read TZ again; without it, local time may still follow the zone of the
    // case before.
    tzset();
    EXPECT_EQ(panel::RunLogText(1798229643, {}, 0), c.head);
  }
  if (old) setenv("TZ", before.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// A batch by root in a directory that everyone may write leaves another
// user's link as it found it, and the file it leads to too.
TEST_F(RunLog, AnotherUsersLinkInASharedDirectoryIsNotFollowed) {
  dir.Write("victim", "root's own\n");
  // Open to all and with the sticky bit, like /tmp, so the ordinary user can make the link in a
  // directory that belongs to someone else.
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  testing_support::AsUser made =
      testing_support::RunAsOrdinaryUser([] { return symlink("victim", "ORVALENT.LOG") == 0; });
  // Without a second user to switch to, the link cannot have a different owner, so the test is
  // skipped and not failed.
  if (made == testing_support::AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  ASSERT_EQ(made, testing_support::AsUser::Held);
  ui.Answer(plat::kResultOk);
  TraceOnce({"A.POV"});
  const headless::BoxRecord refused{"ORVALENT.LOG could not be written: ORVALENT.LOG is a link to victim made by "
                                    "another user in a shared directory: it is not followed",
                                    0, "WARNING", true};
  EXPECT_EQ(ui.boxes, std::vector<headless::BoxRecord>{refused});
  // The box alone would not prove it: the file behind the link must also hold its old text.
  EXPECT_EQ(dir.Read("victim"), "root's own\n");
}

}  // namespace
