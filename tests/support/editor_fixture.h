// The scene editor opened on a file of the test's directory, as the work
// files form's Edit opens it, on the headless front end.
#pragma once
#include <string>

#include "platform/screen/input.h"
#include "support/panel_fixture.h"
#include "workfiles/filexxx.h"

namespace testing_support {

class EditorTest : public PanelTest {
 protected:
  // Writes the scene (unless bytes is null) and shows the editor on it.
  plat::Form& OpenEditor(const std::string& name, const std::string* bytes) {
    RAY::Img_Path = dir.path();
    RAY::Edit_File = name;
    if (bytes) dir.Write(name, *bytes);
    workfiles::Filexxx().Show();
    return workfiles::Filexxx();
  }
  plat::Form& OpenEditor(const std::string& name, const std::string& bytes) {
    return OpenEditor(name, &bytes);
  }
  plat::Control& Text1() { return workfiles::Filexxx()["Text1"]; }
  void ClickButton(const char* name) { workfiles::Filexxx()[name].Click(); }
  void Select(size_t start, size_t length) {
    Text1().SetSelStart(start);
    Text1().SetSelLength(length);
  }
  void Send(look::Key key, bool shift = false) { ui.Send(look::Input::Press(key, shift)); }
  void Mouse(look::Mouse m, int row, int col) { ui.Send(look::Input::At(m, row, col)); }
};

}  // namespace testing_support
