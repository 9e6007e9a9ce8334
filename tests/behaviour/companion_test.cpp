// Finding a companion executable from the program's binary: beside it as in
// the build tree, or in the install's libexec directory.
#include "platform/process/companion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An install tree under a scratch prefix: PREFIX/bin/orvalent, and the
// libexec directory the build names.
struct InstallTree {
  // The members are initialised in the order they are declared: dir must come first, then bin,
  // since libexec and program are built from it.
  testing_support::TempDir dir;
  std::string bin = dir.path() + "/usr/bin";
  // The macro is a string literal joined to the slash, a path relative to the bin directory.
  // Normalising takes out the dot-dot steps as text, without looking at the disk, so the result
  // can be compared with the paths the code under test gives.
  std::string libexec = fs::path(bin + "/" ORVALENT_LIBEXEC_FROM_BINDIR).lexically_normal().string();
  std::string program = bin + "/orvalent";
  InstallTree() {
    fs::create_directories(bin);
    fs::create_directories(libexec);
    Put(program, 0755);
  }
  // Write takes a name relative to the scratch directory, so the full path is turned back into
  // one. The chmod comes last and sets the exact mode, whatever the umask left.
  void Put(const std::string& file, mode_t mode) const {
    fs::create_directories(fs::path(file).parent_path());
    dir.Write(fs::relative(file, dir.path()).string(), "#!/bin/sh\n");
    chmod(file.c_str(), mode);
  }
};

TEST(Companion, IsFoundBesideTheBinaryFirstThenInTheInstallsLibexecDirectory) {
  struct Case {
    const char* what;
    bool beside, inLibexec;
    mode_t besideMode;
    bool foundBeside;
  };
  const Case cases[] = {
      {"beside only, as in the build tree", true, false, 0755, true},
      {"in libexec only, as installed", false, true, 0755, false},
      {"in both: the one beside wins", true, true, 0755, true},
      {"beside but not executable: libexec's", true, true, 0644, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tree for each case, so a helper placed by one case cannot be found by the next.
    InstallTree tree;
    std::string beside = tree.bin + "/orvalent-helper", installed = tree.libexec + "/orvalent-helper";
    if (c.beside) tree.Put(beside, c.besideMode);
    if (c.inLibexec) tree.Put(installed, 0755);
    EXPECT_EQ(plat::CompanionOf(tree.program, "orvalent-helper"), c.foundBeside ? beside : installed);
  }
}

TEST(Companion, TheLibexecDirectoryOfAUsrInstallIsUsrLibexecOrvalent) {
  InstallTree tree;
  EXPECT_EQ(tree.libexec, tree.dir.path() + "/usr/libexec/orvalent");
}

// Both places hold something of the right name that must still be passed over: a directory beside
// the binary, and in libexec a regular file without execute bits.
TEST(Companion, OneThatIsNowhereOrNoExecutableFileSaysWhereItWasLookedFor) {
  InstallTree tree;
  fs::create_directories(tree.bin + "/orvalent-helper");  // a directory of that name
  tree.Put(tree.libexec + "/orvalent-helper", 0644);
  try {
    plat::CompanionOf(tree.program, "orvalent-helper");
    // Reached only when nothing was thrown; without it a wrongly found companion would let the
    // test pass.
    ADD_FAILURE() << "no companion, yet one was found";
  } catch (const plat::CompanionMissing& missing) {
    // The message names the binary itself for the first place and the directory for the second, so
    // a user can see both places that were searched.
    EXPECT_EQ(std::string(missing.what()), "orvalent-helper is missing: it is neither beside " + tree.program +
                                               " nor in " + tree.libexec + "; the program's install is incomplete");
  }
}

// The build directory is not known here, so the test settles for the file name and for the path
// being absolute.
TEST(Companion, TheRunningBinaryIsThisTestProgramsOwnFile) {
  std::string running = plat::RunningProgram();
  EXPECT_EQ(fs::path(running).filename(), "orvalent_tests");
  EXPECT_TRUE(fs::path(running).is_absolute());
}

}  // namespace
