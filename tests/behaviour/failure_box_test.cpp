#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lastrun/lastrun.h"
#include "support/panel_fixture.h"
#include "workfiles/filexxx.h"

namespace {

using headless::BoxRecord;
using testing_support::PanelTest;

// The real tracer on scenes of an image directory, with an include
// directory of its own, as POVRAY.DEF names them.
class FailureBox : public PanelTest {
 protected:
  FailureBox() {
    mkdir((dir.path() + "/scenes").c_str(), 0755);
    mkdir((dir.path() + "/incl").c_str(), 0755);
    dir.Write("POVRAY.DEF", "+l" + dir.path() + "/incl \r\n+l" + dir.path() + "/scenes \r\n");
    dir.Write("incl/bad.inc", "#declare Warm = ;\n");
    dir.Write("scenes/BROKEN.POV",
              "camera { location <0, 2, -5> look_at 0 }\n"
              "light_source { <2, 4, -3> color rgb 1 }\n"
              "sphere { 0, 1\n"
              "  pigment { color rgb 1 }\n"
              "plane { y, 0 }\n");
    dir.Write("scenes/USEBAD.POV", "#include \"bad.inc\"\nsphere { 0, 1 }\n");
  }
  void Trace(const char* scene) {
    RAY::Work_Files[0] = scene;
    RAY::Work_Count = 1;
    StartPanel();
    Ray1("Res_Cmb").Choose(0);
    Ray1("Tr_Cmd").Click();
  }
};

TEST_F(FailureBox, AParseErrorInASceneOffersTheEditorAtItsLine) {
  ui.Answer(plat::kResultOk);
  Trace("BROKEN.POV");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"The ray tracer failed on:\r\nBROKEN.POV (exit status 1)\r\n"
                                    "  File '" + dir.path() + "/scenes/BROKEN.POV' line 5: Parse Error: "
                                    "No matching } in 'sphere', plane found instead\r\n"
                                    "F2 on the panel shows the last run.\r\n"
                                    "Open BROKEN.POV at line 5 in the editor?",
                                    plat::kOkCancelDefaultCancel, "WARNING", true}));
  plat::Form& editor = workfiles::Filexxx();
  EXPECT_EQ(plat::TheDesktop().Active(), &editor);
  EXPECT_FALSE(panel::Ray1().Loaded()) << "the panel and the editor never stand side by side";
  EXPECT_EQ(editor.caption, "BROKEN.POV");
  const std::string& text = editor["Text1"].Text();
  EXPECT_EQ(text.substr(editor["Text1"].Caret(), 14), "plane { y, 0 }");
  EXPECT_EQ(editor.Focused(), &editor["Text1"]);
}

TEST_F(FailureBox, CancelStaysOnThePanelAndAnIncludeOutsideTheImageDirectoryIsNamedOnly) {
  ui.Answer(plat::kResultCancel);
  Trace("BROKEN.POV");
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  ui.Answer(plat::kResultOk);
  Trace("USEBAD.POV");
  EXPECT_EQ(ui.boxes.back(), (BoxRecord{"The ray tracer failed on:\r\nUSEBAD.POV (exit status 1)\r\n"
                                        "  File '" + dir.path() + "/incl/bad.inc' line 1: Parse Error: "
                                        "Expected 'RValue to declare', ; found instead\r\n"
                                        "Show the last run?",
                                        plat::kOkCancelDefaultCancel, "WARNING", true}));
  // OK shows the whole log.
  plat::Form& view = lastrun::Lastrun();
  ASSERT_EQ(plat::TheDesktop().Active(), &view);
  EXPECT_NE(view["Text1"].Text().find("bad.inc' line 1: Parse Error:"), std::string::npos);
}

}  // namespace
