// The panel started in a fixture tree and "Browse" under the library paths
// clicked: Dirpath shown in the test's directory.
#pragma once
#include <sys/stat.h>

#include <string>

#include "libpaths/dirpath.h"
#include "support/panel_fixture.h"

namespace testing_support {

class LibraryPathsTest : public PanelTest {
 protected:
  void MakeDirs(std::initializer_list<const char*> names) {
    for (const char* n : names) mkdir(n, 0755);
  }
  plat::Form& Browse() {
    StartPanel();
    Ray1("B_Path_Cmd").Click();
    return libpaths::Dirpath();
  }
  plat::Control& Dirpath(const char* name) { return libpaths::Dirpath()[name]; }
  // Opens the row of the directory list that shows this text, blanks of the indent aside.
  void OpenRow(const std::string& shown) {
    plat::Control& list = Dirpath("Dir1");
    for (int k = 0; k < list.ListCount(); ++k)
      if (list.List(k).substr(list.List(k).find_first_not_of(' ')) == shown) return list.Open(k);
    ADD_FAILURE() << "no row " << shown;
  }
};

}  // namespace testing_support
