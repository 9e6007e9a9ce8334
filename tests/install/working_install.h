// What every way of installing the program must give: a program that
// answers --version, its preview program in the libexec directory where
// the program looks for it, reading an image with the libraries it was
// installed with, and a man page that man renders without a warning.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell_run.h"
#include "version_answer.h"

namespace testing_support {

// The man page may be compressed, as Debian installs it.
inline void ExpectWorkingInstall(const std::string& root, const std::string& manPage) {
  auto version = ShellRun(ShellWord(root + "/usr/bin/orvalent") + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, kVersionAnswer);
  // A 2x1 PPM: the preview program answers that it read a 2x1 image, then
  // ends at the end of its input.
  std::string image = root + "/preview-check.ppm", answer = root + "/preview-check.out";
  auto preview = ShellRun("printf 'P6\\n2 1\\n255\\n\\377\\0\\0\\0\\0\\377' >" + ShellWord(image) + " && " +
                          ShellWord(root + "/usr/libexec/orvalent/orvalent-preview") + " " + ShellWord(image) +
                          " </dev/null >" + ShellWord(answer) + " && od -An -tx1 " + ShellWord(answer));
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_EQ(preview.out, " 01 00 00 00 02 00 00 00 01 00 00 00\n") << preview.err;
  std::remove(image.c_str());
  std::remove(answer.c_str());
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
