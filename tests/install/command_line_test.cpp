// The program's arguments as a user meets them in a shell, also with
// standard input and output that are no terminal.
#include <gtest/gtest.h>

#include "shell_run.h"
#include "version_answer.h"

namespace {

using testing_support::ShellRun;
using testing_support::ShellWord;

const std::string kUsage =
    "Usage: orvalent [--help | --version]\n"
    "       orvalent --slurm [--partition NAME] [--bands N] [--cpus-per-band N]\n"
    "                [--time LIMIT]\n"
    "Started without arguments in a terminal of at least 80x24, it shows the panel.\n";

TEST(CommandLine, HelpGivesTheUsageKeysFilesAndStatusesOnStandardOutput) {
  auto run = ShellRun(ShellWord(ORVALENT_BINARY) + " --help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.substr(0, kUsage.size()), kUsage);
  for (const char* part : {"Tab, Shift+Tab", "F1 ", "F2 ", "F3 ", "Ctrl+F, F3", "Ctrl+G", "Ctrl+Z, Ctrl+Y",
                           "The Exit button ends", "ORVALENT.CFG", "POVRAY.DEF", "ORVALENT.LOG",
                           "--version", "--slurm", "Exit status: 0", "2 for a wrong argument"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << " is missing from:\n" << run.out;
}

TEST(CommandLine, VersionGivesTheBuildsVersionAndTheLicence) {
  auto run = ShellRun(ShellWord(ORVALENT_BINARY) + " --version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, testing_support::kVersionAnswer);
  EXPECT_EQ(run.err, "");
}

// A help or version that never reached its reader is no success: a full
// disk, or a standard output that is closed.
TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatusOneAndSaysWhy) {
  struct Case {
    std::string redirect, reason;
  };
  const Case cases[] = {
      {">/dev/full", "No space left on device"},
      {">&-", "Bad file descriptor"},
  };
  for (const char* option : {"--help", "--version"})
    for (const Case& c : cases) {
      auto run = ShellRun("LC_ALL=C " + ShellWord(ORVALENT_BINARY) + " " + option + " " + c.redirect);
      EXPECT_EQ(run.status, 1) << option << c.redirect;
      EXPECT_EQ(run.err, std::string("orvalent: cannot write the answer to ") + option + ": " + c.reason + "\n")
          << option << c.redirect;
    }
}

TEST(CommandLine, AnyOtherArgumentIsRefusedInOneLineWithTheUsage) {
  struct Case {
    std::string arguments, refusal;
  };
  const Case cases[] = {
      {"-h", "unknown option '-h'"},
      {"--versions", "unknown option '--versions'"},
      {"-", "unknown option '-'"},
      {"--help --version", "'--help' takes no further arguments"},
      {"--version x", "'--version' takes no further arguments"},
      {"SCENE.POV", "unexpected argument 'SCENE.POV': the panel takes no file names"},
      {"''", "unexpected argument '': the panel takes no file names"},
      // Slurm's options: each with a value of its kind, once, and only with --slurm.
      {"--bands 4", "'--bands' goes with --slurm"},
      {"--slurm --bands 0", "'--bands' takes a whole number from 1 to 999, not '0'"},
      {"--slurm --bands=1000", "'--bands' takes a whole number from 1 to 999, not '1000'"},
      {"--slurm --bands", "'--bands' needs a value"},
      {"--slurm --cpus-per-band x2", "'--cpus-per-band' takes a whole number from 1 to 4096, not 'x2'"},
      {"--slurm --time 1:2:3:4", "'--time' takes a time as sbatch does (minutes, H:M:S, D-H:M:S), not '1:2:3:4'"},
      {"--slurm --time=-5", "'--time' takes a time as sbatch does (minutes, H:M:S, D-H:M:S), not '-5'"},
      {"--slurm --partition 'a b'", "'--partition' takes a partition's name (letters, digits, '_', '-', '.'), not 'a b'"},
      {"--slurm --partition=-p", "'--partition' takes a partition's name (letters, digits, '_', '-', '.'), not '-p'"},
      {"--slurm --slurm", "'--slurm' is given twice"},
      {"--slurm --help", "'--help' takes no other arguments"},
      {"--slurm SCENE.POV", "unexpected argument 'SCENE.POV': the panel takes no file names"},
      // A control byte reaches the terminal as a stand-in, never as itself.
      {"\"$(printf 'a\\033[2Jb')\"", "unexpected argument 'a\xEF\xBF\xBD[2Jb': the panel takes no file names"},
  };
  for (const Case& c : cases) {
    auto run = ShellRun("LC_ALL=C.UTF-8 " + ShellWord(ORVALENT_BINARY) + " " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, "orvalent: " + c.refusal + "\n" + kUsage) << c.arguments;
  }
}

// Good values are taken: the program goes on to look for the terminal the
// panel needs, as it does without arguments.
TEST(CommandLine, SlurmsOptionsWithGoodValuesAreTaken) {
  for (const char* arguments : {"--slurm", "--slurm --partition gpu.a_1 --bands 8 --cpus-per-band 2 --time 1-12:30",
                                "--bands=999 --slurm --time=UNLIMITED", "--slurm --time 90 --cpus-per-band=4096",
                                "--slurm --time 5:00", "--slurm --time 2-0"}) {
    auto run = ShellRun("LC_ALL=C.UTF-8 " + ShellWord(ORVALENT_BINARY) + " " + arguments + " </dev/null");
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.err, "orvalent: standard input is not a terminal.\n") << arguments;
  }
}

}  // namespace
