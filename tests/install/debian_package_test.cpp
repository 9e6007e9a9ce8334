// The Debian package as a packager makes it: dpkg-buildpackage on a copy of
// the checkout, lintian on what it made, and the package installed with dpkg
// into a scratch root.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "checkout_copy.h"
#include "shell_run.h"
#include "support/temp_dir.h"
#include "working_install.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileText;
using testing_support::ShellRun;
using testing_support::ShellWord;

std::string DebField(const std::string& deb, const std::string& field) {
  return ShellRun("dpkg-deb -f " + ShellWord(deb) + " " + field).out;
}

// Lintian's errors and warnings, and any of its notes on hardening or on
// sections that stripping leaves: the lines a clean package does not have.
std::string LintianFaults(const std::string& lintian) {
  std::istringstream lines(lintian);
  std::string line, faults;
  while (std::getline(lines, line))
    if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0 || line.find(" hardening-") != std::string::npos ||
        line.find(" binary-has-unneeded-section") != std::string::npos)
      faults += line + "\n";
  return faults;
}

TEST(Package, TheSourcePackageBuildsALintianCleanDebThatInstallsAndRuns) {
  testing_support::TempDir dir;
  // dpkg-buildpackage writes beside the tree, so the tree has a parent of its own.
  std::string tree = dir.path() + "/orvalent";
  if (!testing_support::CopyCheckout(ORVALENT_SOURCE_DIR, tree)) GTEST_SKIP() << "the source is no git checkout";
  auto built = ShellRun("cd " + ShellWord(tree) + " && DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc -b");
  ASSERT_EQ(built.status, 0) << built.out << built.err;

  std::string version = ShellRun("dpkg-parsechangelog -l " + ShellWord(tree + "/debian/changelog") + " -S Version").out;
  ASSERT_EQ(version.substr(0, std::string(ORVALENT_VERSION "-").size()), ORVALENT_VERSION "-")
      << "debian/changelog has no entry for this version: " << version;
  version.pop_back();
  std::string deb = dir.path() + "/orvalent_" + version + "_amd64.deb";
  std::string changes = dir.path() + "/orvalent_" + version + "_amd64.changes";
  ASSERT_TRUE(fs::is_regular_file(deb)) << built.out;

  auto lintian = ShellRun("lintian --display-info " + ShellWord(changes));
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
  EXPECT_EQ(LintianFaults(lintian.out), "") << lintian.out;

  EXPECT_EQ(DebField(deb, "Package"), "orvalent\n");
  EXPECT_EQ(DebField(deb, "Version"), version + "\n");
  EXPECT_EQ(DebField(deb, "Maintainer"), "Orvalent developers <developers@orvalent.org>\n");
  EXPECT_EQ(DebField(deb, "Recommends"), "povray\n");
  EXPECT_EQ(DebField(deb, "Suggests"), "povray-includes\n");
  // Read from the binaries by dpkg-shlibdeps, not written down by hand: the
  // preview program's image decoder is Debian's libstb, not a copy built in.
  std::string depends = DebField(deb, "Depends");
  for (const char* library : {"libc6 (>=", "libncursesw6 (>=", "libstdc++6 (>=", "libstb0 (>=", "libchafa0 (>=", "libpng16-16 (>="})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;

  const char* const files[] = {"usr/bin/orvalent", "usr/libexec/orvalent/orvalent-preview",
                               "usr/libexec/orvalent/orvalent-stitch", "usr/share/man/man1/orvalent.1.gz",
                               "usr/share/doc/orvalent/README.md.gz", "usr/share/doc/orvalent/copyright",
                               "usr/share/doc/orvalent/changelog.Debian.gz"};
  std::string listing = ShellRun("dpkg-deb -c " + ShellWord(deb)).out;
  for (const char* file : files)
    EXPECT_NE(listing.find(std::string(" ./") + file + "\n"), std::string::npos) << listing;

  // Installed with dpkg into a scratch root whose database is this
  // system's, so that the computed dependencies must be met as they are.
  std::string root = dir.path() + "/root", db = root + "/var/lib/dpkg";
  ASSERT_EQ(ShellRun("mkdir -p " + ShellWord(db + "/info") + " " + ShellWord(db + "/updates") +
                     " && cp /var/lib/dpkg/status " + ShellWord(db + "/status")).status, 0);
  // Also where this system's dpkg leaves out documentation.
  auto installed = ShellRun("dpkg --root=" + ShellWord(root) + " --path-include='/usr/*' -i " + ShellWord(deb));
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(root + "/" + file)) << file;
  EXPECT_EQ(FileText(root + "/usr/share/doc/orvalent/copyright"), FileText(tree + "/debian/copyright"));
  // The package's panel takes Debian's libstdc++, and with it that package's fixes.
  EXPECT_NE(ShellRun("readelf -d " + ShellWord(root + "/usr/bin/orvalent")).out.find("[libstdc++.so.6]"),
            std::string::npos);
  testing_support::ExpectWorkingInstall(root, "usr/share/man/man1/orvalent.1.gz");
  EXPECT_EQ(ShellRun("dpkg --root=" + ShellWord(root) + " -r orvalent").status, 0);
  EXPECT_FALSE(fs::exists(root + "/usr/bin/orvalent"));
}

}  // namespace
