// What every way of installing the program must give: a program that
// answers --version, and a man page that man renders without a warning.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "shell_run.h"
#include "version_answer.h"

namespace testing_support {

// The man page may be compressed, as Debian installs it.
inline void ExpectWorkingInstall(const std::string& root, const std::string& manPage) {
  auto version = ShellRun(ShellWord(root + "/usr/bin/orvalent") + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, kVersionAnswer);
  std::string page = ShellWord(root + "/" + manPage);
  auto man = ShellRun("LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFSEQ= man --warnings -l " + page);
  EXPECT_EQ(man.status, 0) << man.err;
  EXPECT_EQ(man.err, "");
  for (const char* part : {"orvalent --help | --version", "EXIT STATUS", "ORVALENT.CFG",
                           "+a0value", "Ctrl+G", "GPLv3+"})
    EXPECT_NE(man.out.find(part), std::string::npos) << part << " is missing from:\n" << man.out;
  auto groff = ShellRun("zcat -f " + page + " | groff -man -ww -z");
  EXPECT_EQ(groff.status, 0);
  EXPECT_EQ(groff.err, "");
}

}  // namespace testing_support
