// The program as a packager meets it: `cmake --install` into a prefix, the
// Debian package that CPack makes of the same files, and a build with only
// a compiler, CMake and ncurses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "shell_run.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ShellResult;
using testing_support::ShellRun;
using testing_support::ShellWord;

const char* const kInstalledFiles[] = {"usr/bin/orvalent", "usr/share/man/man1/orvalent.1",
                                       "usr/share/doc/orvalent/README.md"};

bool Executable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXOTH);
}

// The installed program answers --version, and man renders its page without
// a single warning.
void ExpectWorkingInstall(const std::string& root) {
  auto version = ShellRun(ShellWord(root + "/usr/bin/orvalent") + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("orvalent ") + ORVALENT_VERSION + "\n");
  std::string page = ShellWord(root + "/usr/share/man/man1/orvalent.1");
  auto man = ShellRun("LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFSEQ= man --warnings -l " + page);
  EXPECT_EQ(man.status, 0) << man.err;
  EXPECT_EQ(man.err, "");
  for (const char* part : {"orvalent --help | --version", "EXIT STATUS", "ORVALENT.CFG",
                           "+a0value", "Ctrl+G"})
    EXPECT_NE(man.out.find(part), std::string::npos) << part << " is missing from:\n" << man.out;
  auto groff = ShellRun("groff -man -ww -z " + page);
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.err, "");
}

TEST(Install, PutsTheProgramItsManPageAndTheReadmeUnderThePrefix) {
  testing_support::TempDir dir;
  auto run = ShellRun("cmake --install " + ShellWord(ORVALENT_BUILD_DIR) + " --prefix " +
                      ShellWord(dir.path() + "/usr"));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  for (const char* file : kInstalledFiles)
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "/" + file)) << file;
  EXPECT_TRUE(Executable(dir.path() + "/usr/bin/orvalent"));
  EXPECT_EQ(testing_support::FileText(dir.path() + "/usr/share/doc/orvalent/README.md"),
            testing_support::FileText(ORVALENT_SOURCE_DIR "/README.md"));
  ExpectWorkingInstall(dir.path());
}

std::string DebField(const std::string& deb, const std::string& field) {
  return ShellRun("dpkg-deb -f " + ShellWord(deb) + " " + field).out;
}

TEST(Package, DebianPackageHoldsTheFilesDependsOnWhatTheBinaryLinksAndRecommendsPovray) {
  testing_support::TempDir dir;
  auto made = ShellRun("cpack -G DEB --config " + ShellWord(ORVALENT_BUILD_DIR "/CPackConfig.cmake") + " -B " +
                       ShellWord(dir.path()));
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  std::string deb = dir.path() + "/orvalent_" ORVALENT_VERSION "_amd64.deb";
  ASSERT_TRUE(std::filesystem::is_regular_file(deb)) << made.out;

  std::string listing = ShellRun("dpkg-deb -c " + ShellWord(deb)).out;
  for (const char* file : kInstalledFiles)
    EXPECT_NE(listing.find(std::string(" ./") + file + "\n"), std::string::npos) << listing;
  EXPECT_EQ(DebField(deb, "Package"), "orvalent\n");
  EXPECT_EQ(DebField(deb, "Version"), ORVALENT_VERSION "\n");
  EXPECT_EQ(DebField(deb, "Recommends"), "povray\n");
  EXPECT_NE(DebField(deb, "Maintainer"), "\n");
  // Read from the binary by dpkg-shlibdeps, not written down by hand.
  std::string depends = DebField(deb, "Depends");
  for (const char* library : {"libc6 (>=", "libncursesw6 (>=", "libstdc++6 (>="})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;

  // Installed with dpkg into a scratch root whose database is this
  // system's, so that the computed dependencies must be met as they are.
  std::string root = dir.path() + "/root", db = root + "/var/lib/dpkg";
  ASSERT_EQ(ShellRun("mkdir -p " + ShellWord(db + "/info") + " " + ShellWord(db + "/updates") +
                     " && cp /var/lib/dpkg/status " + ShellWord(db + "/status")).status, 0);
  // Also where this system's dpkg leaves out documentation.
  auto installed = ShellRun("dpkg --root=" + ShellWord(root) + " --path-include='/usr/*' -i " + ShellWord(deb));
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  for (const char* file : kInstalledFiles)
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/" + file)) << file;
  ExpectWorkingInstall(root);
  EXPECT_EQ(ShellRun("dpkg --root=" + ShellWord(root) + " -r orvalent").status, 0);
  EXPECT_FALSE(std::filesystem::exists(root + "/usr/bin/orvalent"));
}

TEST(MinimalBuild, WithoutTestingTheProgramBuildsWithNeitherGoogleTestNorTestsNorBenchmarks) {
  testing_support::TempDir dir;
  std::string build = ShellWord(dir.path() + "/build");
  // GoogleTest made unfindable: a build that still asked for it would fail.
  auto configured = ShellRun("cmake -S " + ShellWord(ORVALENT_SOURCE_DIR) + " -B " + build +
                             " -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON");
  ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
  auto built = ShellRun("cmake --build " + build + " -j\"$(nproc)\"");
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_EQ(ShellRun(build + "/orvalent --version").out, std::string("orvalent ") + ORVALENT_VERSION + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/build/tests"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/build/bench"));
}

}  // namespace
