// The program as a user who builds it meets it: `cmake --install` into a
// prefix, a build with only a compiler, CMake and the libraries, and the
// README's first command, which builds the program alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "checkout_copy.h"
#include "shell_run.h"
#include "support/temp_dir.h"
#include "version_answer.h"
#include "working_install.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileText;
using testing_support::ShellRun;
using testing_support::ShellWord;

bool Executable(const fs::path& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXOTH);
}

TEST(Install, PutsTheProgramItsManPageAndTheReadmeUnderThePrefix) {
  testing_support::TempDir dir;
  auto run = ShellRun("cmake --install " + ShellWord(ORVALENT_BUILD_DIR) + " --prefix " +
                      ShellWord(dir.path() + "/usr"));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  for (const char* file : {"usr/bin/orvalent", "usr/libexec/orvalent/orvalent-preview",
                           "usr/libexec/orvalent/orvalent-stitch", "usr/share/man/man1/orvalent.1",
                           "usr/share/doc/orvalent/README.md"})
    EXPECT_TRUE(fs::is_regular_file(dir.path() + "/" + file)) << file;
  for (const char* program : {"usr/bin/orvalent", "usr/libexec/orvalent/orvalent-preview",
                              "usr/libexec/orvalent/orvalent-stitch"})
    EXPECT_TRUE(Executable(dir.path() + "/" + program)) << program;
  EXPECT_EQ(FileText(dir.path() + "/usr/share/doc/orvalent/README.md"), FileText(ORVALENT_SOURCE_DIR "/README.md"));
  testing_support::ExpectWorkingInstall(dir.path(), "usr/share/man/man1/orvalent.1");
}

// The panel and the companions it runs.
const std::set<std::string> kProgramsBuilt = {"orvalent", "orvalent-preview", "orvalent-stitch"};

// The executables a build tree holds, CMake's own probes left out.
std::set<std::string> ExecutablesIn(const fs::path& build) {
  std::set<std::string> found;
  for (auto it = fs::recursive_directory_iterator(build); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename() == "CMakeFiles") {
      it.disable_recursion_pending();
      continue;
    }
    if (Executable(it->path())) found.insert(fs::relative(it->path(), build).string());
  }
  return found;
}

// A build that names no type is optimised.
void ExpectOptimised(const fs::path& build) {
  EXPECT_NE(FileText(build / "CMakeCache.txt").find("\nCMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n"), std::string::npos);
  std::string flags = FileText(build / "CMakeFiles/orvalent.dir/flags.make");
  EXPECT_NE(flags.find(" -O2 "), std::string::npos) << flags;
}

TEST(MinimalBuild, WithoutTestingTheProgramBuildsOptimisedWithNeitherGoogleTestNorTestsNorBenchmarks) {
  testing_support::TempDir dir;
  std::string build = ShellWord(dir.path() + "/build");
  // GoogleTest made unfindable: a build that still asked for it would fail.
  auto configured = ShellRun("cmake -S " + ShellWord(ORVALENT_SOURCE_DIR) + " -B " + build +
                             " -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON");
  ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
  auto built = ShellRun("cmake --build " + build + " -j\"$(nproc)\"");
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_EQ(ShellRun(build + "/orvalent --version").out, testing_support::kVersionAnswer);
  EXPECT_EQ(ExecutablesIn(dir.path() + "/build"), kProgramsBuilt);
  EXPECT_FALSE(fs::exists(dir.path() + "/build/tests"));
  EXPECT_FALSE(fs::exists(dir.path() + "/build/bench"));
  ExpectOptimised(dir.path() + "/build");
}

// The README's first command, less the panel's start, run in a copy of the
// checkout: with the packages already there it only builds.
TEST(Setup, TheReadmesFirstCommandBuildsTheOptimisedProgramAloneWithNoTestOrBenchmark) {
  testing_support::TempDir dir;
  std::string tree = dir.path() + "/orvalent";
  if (!testing_support::CopyCheckout(ORVALENT_SOURCE_DIR, tree)) GTEST_SKIP() << "the source is no git checkout";
  std::string readme = FileText(tree + "/README.md");
  const std::string start = " && ./build/orvalent\n";
  ASSERT_EQ(readme.substr(0, 4), "```\n");
  size_t end = readme.find(start);
  ASSERT_NE(end, std::string::npos) << "the first command no longer starts the built panel:\n" << readme.substr(0, 200);
  std::string setup = readme.substr(4, end - 4);
  ASSERT_EQ(setup.find('\n'), std::string::npos) << "the first command is not one line: " << setup;

  auto run = ShellRun("cd " + ShellWord(tree) + " && " + setup);
  ASSERT_EQ(run.status, 0) << setup << "\n" << run.out << run.err;
  EXPECT_EQ(ExecutablesIn(tree + "/build"), kProgramsBuilt);
  EXPECT_EQ(FileText(tree + "/build/CMakeCache.txt").find("BUILD_TESTING:BOOL=ON"), std::string::npos);
  ExpectOptimised(tree + "/build");
  EXPECT_EQ(ShellRun(ShellWord(tree + "/build/orvalent") + " --version").out, testing_support::kVersionAnswer);
}

}  // namespace
