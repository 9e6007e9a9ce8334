// The panel started in the test's directory, its image directory holding the
// test's files, and "Br" beside the work file clicked: Filepath shown.
#pragma once
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/panel_fixture.h"
#include "workfiles/filepath.h"

namespace testing_support {

class WorkFilesTest : public PanelTest {
 protected:
  // The image directory "img" beside POVRAY.DEF, holding these files.
  void ImageDirectory(const std::vector<std::string>& names) {
    mkdir((dir.path() + "/img").c_str(), 0755);
    for (const std::string& n : names) dir.Write("img/" + n, "// scene\n");
    RAY::Img_Path = dir.path() + "/img";
  }
  plat::Form& Browse() {
    StartPanel();
    Ray1("B_Fil_Cmd").Click();
    return workfiles::Filepath();
  }
  plat::Control& Filepath(const char* name) { return workfiles::Filepath()[name]; }
  // Chooses the file in the file list and clicks Add.
  void Add(const std::string& name) {
    const std::vector<std::string>& items = Filepath("File1").Items().items;
    auto it = std::find(items.begin(), items.end(), name);
    ASSERT_NE(it, items.end()) << name;
    Filepath("File1").Choose(static_cast<int>(it - items.begin()));
    Filepath("Add_Cmd").Click();
  }
};

}  // namespace testing_support
