/*
 * Runs short shell programs as real child processes through RunProgram and checks the result it
 * gives: how the program ended, its exit status, signal or error number, its terminal output and
 * its running time. The later tests pass a Relay, whose callbacks run while the child is stopped
 * or the bottom row is drawn, and hold the run's clock against them. One test changes PATH and
 * another leaves a process running; each undoes that itself before it ends.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/unique_fd.h"
#include "platform/process/command.h"
#include "support/temp_dir.h"

namespace {

using plat::RunProgram;
using plat::RunResult;
using Outcome = plat::RunResult::Outcome;

TEST(CommandRunner, GivesTheExitStatusTheSignalOrWhyItDidNotStart) {
  // code holds the exit status, the signal number or the errno, depending on the outcome. It is 0
  // in the first row only, which is why Failed() can be checked as code != 0.
  struct Case { std::vector<std::string> argv; Outcome outcome; int code; const char* text; };
  const Case cases[] = {
      {{"sh", "-c", "exit 0"}, Outcome::Exited, 0, "exit status 0"},
      {{"sh", "-c", "exit 4"}, Outcome::Exited, 4, "exit status 4"},
      {{"sh", "-c", "kill -TERM $$"}, Outcome::Signalled, SIGTERM, "signal SIGTERM"},
      {{"no-such-program-here"}, Outcome::NotFound, ENOENT, "no-such-program-here was not found on PATH"},
      {{"/no/such/dir/prog"}, Outcome::NotFound, ENOENT, "/no/such/dir/prog was not found"},
  };
  for (const Case& c : cases) {
    RunResult r = RunProgram(c.argv);
    // The last argument names the case in a failure, since argv[0] is "sh" in three of them.
    EXPECT_EQ(r.outcome, c.outcome) << c.argv.back();
    EXPECT_EQ(r.code, c.code) << c.argv.back();
    EXPECT_EQ(plat::DescribeOutcome(r), c.text);
    EXPECT_EQ(r.Failed(), c.code != 0) << c.argv.back();
  }
}

TEST(CommandRunner, AFileThatCannotBeExecutedIsReportedWithItsReason) {
  testing_support::TempDir dir;
  // The literal is split after \x7f because E is a hex digit and would be read into the escape.
  // The bytes start like an ELF program but are none, and the mode set next allows running them,
  // so the start fails with ENOEXEC and not for lack of permission.
  dir.Write("garbage", "\x7f" "ELF not really");
  chmod((dir.path() + "/garbage").c_str(), 0755);
  RunResult r = RunProgram({dir.path() + "/garbage"});
  EXPECT_EQ(r.outcome, Outcome::NotStarted);
  EXPECT_EQ(r.code, ENOEXEC);
  EXPECT_EQ(plat::DescribeOutcome(r), dir.path() + "/garbage could not be started: Exec format error");
}

TEST(CommandRunner, FindsProgramsOnPathSkippingWhatIsNotExecutable) {
  testing_support::TempDir dir;
  mkdir((dir.path() + "/a").c_str(), 0755);
  mkdir((dir.path() + "/b").c_str(), 0755);
  mkdir((dir.path() + "/a/tool").c_str(), 0755);  // a directory of that name
  dir.Write("b/tool", "#!/bin/sh\nexit 7\n");
  chmod((dir.path() + "/b/tool").c_str(), 0644);
  // Copied before setenv, which may invalidate what getenv returned. Up to the line that puts PATH
  // back the checks are EXPECTs: a failed ASSERT would return there and leave the changed PATH to
  // later tests.
  std::string old = getenv("PATH");
  setenv("PATH", (dir.path() + "/a:" + dir.path() + "/b").c_str(), 1);
  int error = 0;
  EXPECT_EQ(plat::FindOnPath("tool", &error), "");
  EXPECT_EQ(error, EACCES) << "a tool that may not be run is no missing tool";
  RunResult denied = RunProgram({"tool"});
  EXPECT_EQ(denied.outcome, Outcome::NotStarted);
  EXPECT_EQ(plat::DescribeOutcome(denied), "tool could not be started: Permission denied");
  chmod((dir.path() + "/b/tool").c_str(), 0755);
  EXPECT_EQ(plat::FindOnPath("tool"), dir.path() + "/b/tool");
  RunResult r = RunProgram({"tool"});
  setenv("PATH", old.c_str(), 1);
  EXPECT_EQ(r.outcome, Outcome::Exited);
  EXPECT_EQ(r.code, 7);
}

TEST(CommandRunner, InterruptsReachTheChildWhileThisProcessIgnoresThem) {
  struct sigaction before, after;
  // With no new action given, sigaction just reads the present one. A child that inherited an
  // ignored SIGINT would survive its own kill and exit with 0, so ending by SIGINT shows that
  // ignoring is the parent's alone.
  sigaction(SIGINT, nullptr, &before);
  // The child interrupts its parent, which lives on, then itself, which ends it.
  RunResult r = RunProgram({"sh", "-c", "kill -INT $PPID; kill -QUIT $PPID; kill -INT $$; exit 0"});
  EXPECT_EQ(r.outcome, Outcome::Signalled);
  EXPECT_EQ(r.code, SIGINT);
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "the old action is back";
}

TEST(CommandRunner, TheProgramWritesToATerminalWhoseOutputIsKeptByteForByte) {
  // The two test -t checks guard the printf: if stdin or stdout were no terminal, nothing but err
  // would come out.
  RunResult r = RunProgram({"sh", "-c", "test -t 1 && test -t 0 && printf 'a\\nb\\033[2J\\377'; echo err >&2"});
  EXPECT_EQ(r.outcome, Outcome::Exited);
  // The literal is split after \xff because the e of err is a hex digit.
  EXPECT_EQ(r.output.Head(), "a\r\nb\x1b[2J\xff" "err\r\n") << "its terminal makes line ends CR LF";
}

TEST(CommandRunner, AChildLeftRunningWithTheTerminalOpenIsNotWaitedFor) {
  testing_support::TempDir dir;
  auto start = std::chrono::steady_clock::now();
  // An ignored SIGHUP stays ignored across exec, so the sleep outlives its terminal. Its pid comes
  // back through a file. A run that waited for it would take 30 s, far over the 10 allowed below.
  RunResult r = RunProgram({"sh", "-c", "(trap '' HUP; exec sleep 30) & echo $! >left.pid; echo done"});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  pid_t left = 0;
  std::ifstream("left.pid") >> left;
  // Has to end the test when no pid was read: kill with pid 0 would signal this process's whole
  // group.
  ASSERT_GT(left, 0);
  EXPECT_EQ(kill(left, 0), 0) << "it still runs";
  kill(left, SIGKILL);
  EXPECT_EQ(r.outcome, Outcome::Exited);
  EXPECT_EQ(r.output.Head(), "done\r\n");
  EXPECT_LT(seconds, 10) << "the run ends with its program, not with what it left";
}

// The run's time is the program's own: the second it spends stopped is not in it.
TEST(CommandRunner, ARunsTimeIsFromItsStartToItsEndWithoutTheTimeStopped) {
  plat::Relay relay;
  int stops = 0;
  relay.stopped = [&] {
    ++stops;
    sleep(1);
  };
  RunResult r = RunProgram({"sh", "-c", "sleep 0.2; kill -STOP $$; sleep 0.2"}, relay);
  EXPECT_EQ(r.outcome, Outcome::Exited);
  EXPECT_EQ(stops, 1);
  EXPECT_GE(r.seconds, 0.4);
  // The two sleeps make 0.4 s. With the stop of 1 s counted it would be at least 1.4 s, over this
  // bound.
  EXPECT_LT(r.seconds, 1.2);
  EXPECT_EQ(RunProgram({"/nonexistent/povray"}).seconds, 0.0) << "a program that never started never ran";
}

// The bottom row is given the run's own time: a stop of 2 s is left out of
// it to the millisecond, however long the machine takes meanwhile, and the
// row never shows more than the run's time at its end.
TEST(CommandRunner, TheBottomRowsClockLeavesOutAStopOfAGivenLength) {
  constexpr double kStop = 2, kMsRounding = 0.002;
  struct Call {
    std::string text;
    double seconds, sinceStart;
    bool afterStop;
  };
  std::vector<Call> calls;
  bool stopped = false;
  plat::UniqueFd devNull(open("/dev/null", O_WRONLY | O_CLOEXEC));
  plat::Relay relay;
  relay.output = devNull.get();
  relay.stopped = [&] {
    stopped = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(kStop));
  };
  // Taken before the run starts, so the time since then is at least the run's own clock plus the
  // stop. The upper bound in the loop rests on that.
  const auto start = std::chrono::steady_clock::now();
  relay.bottomRow = [&](std::string_view text, double seconds) {
    calls.push_back({std::string(text), seconds,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), stopped});
    return std::string("row");
  };
  // 0.6 s of sleeping around the stop, then a line that the row is told of.
  RunResult r = RunProgram({"sh", "-c", "sleep 0.3; kill -STOP $$; sleep 0.3; echo done"}, relay);
  ASSERT_EQ(r.outcome, Outcome::Exited);
  ASSERT_TRUE(stopped);
  ASSERT_FALSE(calls.empty());
  double before = 0;
  bool doneSeen = false;
  for (const Call& c : calls) {
    SCOPED_TRACE(testing::Message() << "the call at " << c.sinceStart << " s with \"" << c.text << "\"");
    EXPECT_GE(c.seconds, before) << "the clock never goes back";
    before = c.seconds;
    // A call made 2.7 s after the start and after the stop may show 0.7 s at most, plus the 2 ms
    // for rounding.
    EXPECT_LE(c.seconds, c.sinceStart - (c.afterStop ? kStop : 0) + kMsRounding);
    EXPECT_LE(c.seconds, r.seconds);
    // A row without the program's line has no lower bound to meet. The one with it comes after
    // both sleeps of 0.3 s, so it must show at least 0.598 s.
    if (c.text.find("done") == std::string::npos) continue;
    doneSeen = true;
    EXPECT_TRUE(c.afterStop);
    EXPECT_GE(c.seconds, 0.6 - kMsRounding) << "the time it ran is all counted";
  }
  EXPECT_TRUE(doneSeen);
}

}  // namespace
