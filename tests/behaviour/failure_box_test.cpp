#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "lastrun/lastrun.h"
#include "libpaths/dirpath.h"
#include "platform/screen/message_box.h"
#include "support/ordinary_user.h"
#include "support/panel_fixture.h"
#include "support/scratch_mount.h"
#include "workfiles/filexxx.h"

namespace {

using headless::BoxRecord;
using testing_support::AsUser;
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
  void Trace(const char* scene) { TraceList({scene}); }
  // At 80x60, in Targa (the output of A.POV is A.tga), at quality 9, which
  // photons need.
  void TraceList(const std::vector<std::string>& scenes) {
    RAY::Work_Count = 0;
    for (const std::string& s : scenes) RAY::Work_Files[static_cast<size_t>(RAY::Work_Count++)] = s;
    StartPanel();
    Ray1("Res_Cmb").Choose(0);
    Ray1("For_Cmb").Choose(0);
    Ray1("Qual_Scroll").ScrollTo(9);
    Ray1("Tr_Cmd").Click();
  }
  // The scenes that the runs since `from` were started on, by their input option.
  std::vector<std::string> TracedSince(size_t from) {
    std::vector<std::string> inputs;
    for (size_t k = from; k < ui.runs.size(); ++k) inputs.push_back(ui.runs[k].argv.at(1));
    return inputs;
  }
  static constexpr const char* kGoodScene =
      "#version 3.7;\nglobal_settings { assumed_gamma 1 }\n"
      "camera { location <0, 2, -5> look_at 0 }\n"
      "light_source { <2, 4, -3> color rgb 1 }\n"
      "sphere { 0, 1 pigment { color rgb 1 } }\n";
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
                                    plat::kOkCancel, "WARNING", true}));
  plat::Form& editor = workfiles::Filexxx();
  EXPECT_EQ(plat::TheDesktop().Active(), &editor);
  EXPECT_FALSE(panel::Ray1().Loaded()) << "the panel and the editor never stand side by side";
  EXPECT_EQ(editor.caption, "BROKEN.POV");
  const std::string& text = editor["Text1"].Text();
  // The caret is an offset into the whole text. The 14 characters from it are exactly the fifth
  // line, so it must stand at that line's first column.
  EXPECT_EQ(text.substr(editor["Text1"].Caret(), 14), "plane { y, 0 }");
  EXPECT_EQ(editor.Focused(), &editor["Text1"]);
}

TEST_F(FailureBox, CancelStaysOnThePanelAndAnIncludeOutsideTheImageDirectoryIsNamedOnly) {
  ui.Answer(plat::kResultCancel);
  Trace("BROKEN.POV");
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  ui.Answer(plat::kResultOk);
  Trace("USEBAD.POV");
  // The failing include lies in incl, not in the image directory, so the box names it but offers
  // the log in place of the editor, and the F2 hint is gone.
  EXPECT_EQ(ui.boxes.back(), (BoxRecord{"The ray tracer failed on:\r\nUSEBAD.POV (exit status 1)\r\n"
                                        "  File '" + dir.path() + "/incl/bad.inc' line 1: Parse Error: "
                                        "Expected 'RValue to declare', ; found instead\r\n"
                                        "Show the last run?",
                                        plat::kOkCancel, "WARNING", true}));
  // OK shows the whole log.
  plat::Form& view = lastrun::Lastrun();
  ASSERT_EQ(plat::TheDesktop().Active(), &view);
  EXPECT_NE(view["Text1"].Text().find("bad.inc' line 1: Parse Error:"), std::string::npos);
}

TEST_F(FailureBox, TheEditorOpenedFromTheBoxLeavesTheWorkListAsItWas) {
  struct Case { const char* what; const char* b; const char* inc; const char* offered; long line; };
  const Case cases[] = {
      {"an error in an include file of the image directory", "#include \"B.INC\"\nsphere { 0, 1 }\n",
       "#declare Warm = rgb 1;\n#declare Cold = ;\n", "B.INC", 2},
      {"an error in the second scene", "sphere { 0, 1\nplane { y, 0 }\n", "", "B.POV", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three files are written anew on each pass, since the pass before saved a correction into
    // one of them.
    dir.Write("scenes/A.POV", kGoodScene);
    dir.Write("scenes/B.POV", c.b);
    dir.Write("scenes/B.INC", c.inc);
    ui.Answer(plat::kResultOk);
    // Taken before the first trace, so the list checked at the end covers four runs: two from the
    // failing trace and two from the repeat.
    size_t before = ui.runs.size();
    TraceList({"A.POV", "B.POV"});
    ASSERT_FALSE(ui.boxes.empty());
    const std::string question =
        "Open " + std::string(c.offered) + " at line " + std::to_string(c.line) + " in the editor?";
    const std::string& text = ui.boxes.back().text;
    // Compares only the end of the text. A text shorter than the question would make the offset
    // wrap round and substr throw.
    EXPECT_EQ(text.substr(text.size() - question.size()), question);
    plat::Form& editor = workfiles::Filexxx();
    ASSERT_EQ(plat::TheDesktop().Active(), &editor);
    EXPECT_EQ(editor.caption, c.offered);

    // The fix is saved into the file the box named, and only there.
    const std::string fixed = std::string(c.offered) == "B.INC" ? "#declare Cold = rgb 0;\r\n" : kGoodScene;
    editor["Text1"].SetText(fixed);
    // After these two clicks, in this order, the new text must be on disk and the panel active
    // again.
    editor["Command7"].Click();
    editor["Command4"].Click();
    EXPECT_EQ(dir.Read("scenes/" + std::string(c.offered)), fixed);
    ASSERT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
    EXPECT_EQ(RAY::Work_Count, 2);
    EXPECT_EQ(RAY::Work_Files[0], "A.POV");
    EXPECT_EQ(RAY::Work_Files[1], "B.POV");
    EXPECT_EQ(Ray1("File_Txt").Text(), "A.POV");

    // The next TRACE runs the same scenes in the same order, and both render.
    size_t boxes = ui.boxes.size();
    Ray1("Res_Cmb").Choose(0);
    Ray1("Tr_Cmd").Click();
    EXPECT_EQ(TracedSince(before), (std::vector<std::string>{"-i\"A.POV\"", "-i\"B.POV\"",
                                                             "-i\"A.POV\"", "-i\"B.POV\""}));
    // An unchanged count means the repeat raised no failure box, so both scenes succeeded.
    EXPECT_EQ(ui.boxes.size(), boxes) << ui.boxes.back().text;
    panel::Ray1().Unload();
  }
}

// The road a person takes after a failed TRACE: OK opens the editor at the
// error, the fix is saved, Return to Control. The panel is then the batch's,
// not the settings file's, so the next TRACE gives the same command lines;
// any other way back to the panel reads the settings file again.
TEST_F(FailureBox, TheEditorsReturnShowsTheBatchsSettingsSoTheNextTraceIsTheSame) {
  dir.Write("ORVALENT.CFG", "-1,-1,2,1,0,0,0,0,0,0,0,0\r\n");  // +w320 +h200, Dump
  RAY::Work_Files[0] = "BROKEN.POV";
  RAY::Work_Count = 1;
  StartPanel();
  ASSERT_EQ(Ray1("Res_Cmb").Text(), "+w320 +h200   ");
  Ray1("Res_Cmb").Choose(1);  // +w160 +h120
  Ray1("For_Cmb").Choose(0);  // Targa
  Ray1("Pal_Cmb").SetText("3 typed");
  Ray1("Qual_Scroll").ScrollTo(5);
  Ray1("Aa_Scl").ScrollTo(3);
  Ray1("Qual_Txt").SetText(" 7");  // typed over what the scroll bar wrote
  for (const char* c : {"Buf_Chk", "Pr_Ex_Chk", "Start_End_Chk"}) Ray1(c).Click();
  Ray1("St_Line_Txt").SetText("1");
  Ray1("End_Line_Txt").SetText("60");
  Ray1("File_Txt").SetText("TYPED.POV");
  const std::vector<std::string> settings = {Ray1("Res_Cmb").Text(), Ray1("Pal_Cmb").Text(),
                                             Ray1("Qual_Txt").Text(), Ray1("Aa_Txt").Text()};
  ui.Answer(plat::kResultOk);
  Ray1("Tr_Cmd").Click();
  ASSERT_EQ(ui.runs.size(), 1u);
  ASSERT_EQ(plat::TheDesktop().Active(), &workfiles::Filexxx());
  plat::Form& editor = workfiles::Filexxx();
  editor["Text1"].SetText(kGoodScene);
  editor["Command7"].Click();
  editor["Command4"].Click();

  ASSERT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  EXPECT_EQ((std::vector<std::string>{Ray1("Res_Cmb").Text(), Ray1("Pal_Cmb").Text(), Ray1("Qual_Txt").Text(),
                                      Ray1("Aa_Txt").Text()}),
            settings);
  EXPECT_EQ(Ray1("Res_Cmb").ListIndex(), 1);
  EXPECT_EQ(Ray1("Pal_Cmb").ListIndex(), -1);
  EXPECT_EQ(Ray1("Qual_Scroll").Value(), 5);
  EXPECT_EQ(Ray1("Aa_Scl").Value(), 3);
  for (const char* c : {"Buf_Chk", "Pr_Ex_Chk", "Start_End_Chk"}) EXPECT_EQ(Ray1(c).Value(), 1) << c;
  EXPECT_EQ(Ray1("Verb_Chk").Value(), 0);
  EXPECT_EQ(Ray1("File_Txt").Text(), "TYPED.POV");
  EXPECT_EQ(Ray1("Tr_Cmplt_Lbl").Caption(), " 0");
  EXPECT_FALSE(RAY::editorFromFailureBox);
  size_t boxes = ui.boxes.size();
  Ray1("Tr_Cmd").Click();
  ASSERT_EQ(ui.runs.size(), 2u);
  EXPECT_EQ(ui.runs[1].banner, ui.runs[0].banner);
  EXPECT_EQ(ui.runs[1].argv, ui.runs[0].argv);
  EXPECT_EQ(ui.runs[1].banner[0], "povray -iBROKEN.POV -oBROKEN.tga -dC3 +ft +w160 +h120 +q7  +p +a.3  +b30  +s1  +e60 ");
  EXPECT_FALSE(ui.runs[1].result.Failed());
  EXPECT_EQ(ui.boxes.size(), boxes) << ui.boxes.back().text;

  // Through the library paths form and back: the settings file's again.
  Ray1("B_Path_Cmd").Click();
  libpaths::Dirpath()["Ok_Dir_Sel_Cmd"].Click();
  EXPECT_EQ(Ray1("Res_Cmb").Text(), "+w320 +h200   ");
  EXPECT_EQ(Ray1("For_Cmb").Text(), "d Dump");
  EXPECT_EQ(Ray1("Buf_Chk").Value(), 0);
  EXPECT_EQ(Ray1("File_Txt").Text(), "BROKEN.POV");
}

// Real output of povray 3.7: a missing image file is named by the error that
// follows povray's search for it, and an error wrapped within a word too
// long for a line is whole again.
TEST_F(FailureBox, TheRealCauseIsShownWholeAfterTheTracersNotices) {
  const std::string name(90, 'n');
  dir.Write("scenes/PNG.POV", "camera { location <0, 0, -3> look_at 0 }\n"
                              "plane { z, 0 pigment { image_map { png \"missing.png\" } } }\n");
  dir.Write("scenes/LONG.POV", "sphere { 0, 1 pigment { color " + name + " } }\n");
  ui.Answer(plat::kResultOk);
  TraceList({"PNG.POV", "LONG.POV"});
  ASSERT_EQ(ui.boxes.size(), 1u);
  const std::string scenes = dir.path() + "/scenes/";
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"The ray tracer failed on:\r\nPNG.POV (exit status 1)\r\n"
                                    "  File '" + scenes + "PNG.POV' line 2: Possible Parse Error: "
                                    "Cannot find image file.\r\n"
                                    "LONG.POV (exit status 1)\r\n"
                                    "  File '" + scenes + "LONG.POV' line 1: Parse Error: No matching } in "
                                    "'pigment', undeclared identifier '" + name + "' found instead\r\n"
                                    "F2 on the panel shows the last run.\r\n"
                                    "Open PNG.POV at line 2 in the editor?",
                                    plat::kOkCancel, "WARNING", true}));
}

// povray's errors of the render and of its files, from real runs: the box
// shows the line povray wrote for the cause, never the general "Fatal error
// in renderer: Uncategorized error." or "Render failed" after it.
TEST_F(FailureBox, ARenderErrorIsShownByTheTracersLineForItsCause) {
  dir.Write("scenes/PHOTON.POV",
            "#version 3.7;\nglobal_settings { assumed_gamma 1 photons { count 100 load_file \"nothere.ph\" } }\n"
            "camera { location <0, 2, -5> look_at 0 }\n"
            "light_source { <2, 4, -3> color rgb 1 }\n"
            "sphere { 0, 1 pigment { color rgb 1 } photons { target } }\n");
  dir.Write("scenes/OUTPUT.POV", kGoodScene);
  mkdir((dir.path() + "/OUTPUT.tga").c_str(), 0755);
  ui.Answer(plat::kResultCancel);
  TraceList({"PHOTON.POV", "OUTPUT.POV"});
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"The ray tracer failed on:\r\n"
                                               "PHOTON.POV (exit status 1)\r\n"
                                               "  Photon Error: Could not load photon map (nothere.ph)\r\n"
                                               "OUTPUT.POV (exit status 1)\r\n"
                                               "  Cannot open file.\r\n"
                                               "Show the last run?",
                                               plat::kOkCancel, "WARNING", true}}));
}

// A directory that povray may not write: the state file it makes first
// cannot be made there (nor the panel's log).
TEST_F(FailureBox, ADirectoryTheTracerMayNotWriteIsNamedByTheTracersLine) {
  dir.Write("scenes/GOOD.POV", kGoodScene);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const BoxRecord expected{"The ray tracer failed on:\r\nGOOD.POV (exit status 1)\r\n"
                           "  Cannot create render state output file.\r\n"
                           "ORVALENT.LOG could not be written: Permission denied",
                           0, "WARNING", true};
  AsUser result = testing_support::RunAsOrdinaryUser([&] {
    ui.Answer(plat::kResultOk);
    Trace("GOOD.POV");
    if (ui.boxes == std::vector<BoxRecord>{expected}) return true;
    for (const BoxRecord& box : ui.boxes) std::cerr << "box: " << box.text << "\n";
    return false;
  });
  if (result == AsUser::NotPossible) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(result, AsUser::Held);
}

// povray ends on its own uncaught exception when its state file finds the
// disk full: that line is all it says of the cause.
TEST_F(FailureBox, AFullDiskIsNamedByTheTracersOwnLine) {
  const std::string full = dir.path() + "/full";
  mkdir(full.c_str(), 0755);
  auto disk = testing_support::ScratchMount::Tmpfs(full, 32 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  dir.Write("full/POVRAY.DEF", "+l" + dir.path() + "/incl \r\n+l" + dir.path() + "/scenes \r\n");
  dir.Write("scenes/GOOD.POV", kGoodScene);
  ASSERT_EQ(chdir(full.c_str()), 0);
  ui.Answer(plat::kResultOk);
  Trace("GOOD.POV");
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // povray either dies of the exception its state file throws or goes on
  // and fails at the end, as its threads meet the full disk: each way its
  // own line names the cause.
  const std::string unwritten = "ORVALENT.LOG could not be written: No space left on device";
  const std::vector<BoxRecord> died{{"The ray tracer failed on:\r\nGOOD.POV (signal SIGABRT)\r\n"
                                     "  terminate called after throwing an instance of 'pov_base::Exception'\r\n" +
                                         unwritten,
                                     0, "WARNING", true}},
      outlived{{"The ray tracer failed on:\r\nGOOD.POV (exit status 1)\r\n  Cannot access data in file.\r\n" +
                    unwritten,
                0, "WARNING", true}};
  EXPECT_TRUE(ui.boxes == died || ui.boxes == outlived) << testing::PrintToString(ui.boxes);
}

// Five failing scenes in a long image directory fill more rows than the
// screen has: the error lines give way, never the question.
TEST_F(FailureBox, AFullBoxCutsItsErrorLinesAndAlwaysShowsItsQuestion) {
  const std::string scenes = dir.path() + "/scenes-in-a-directory-whose-name-is-long-enough-to-wrap/";
  mkdir(scenes.c_str(), 0755);
  // Replaces the fixture's POVRAY.DEF before the panel starts, so scenes are looked up in the long
  // directory instead of scenes.
  dir.Write("POVRAY.DEF", "+l" + dir.path() + "/incl \r\n+l" + scenes + " \r\n");
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'E'; ++c) {
    names.push_back(std::string(1, c) + ".POV");
    // The write takes a path relative to the temporary directory, so that prefix and its slash are
    // cut off, leaving the long directory's name, a slash and A.POV.
    dir.Write(scenes.substr(dir.path().size() + 1) + names.back(), "sphere { 0, 1\nplane { y, 0 }\n");
  }
  auto failure = [&](const std::string& name) {
    return name + " (exit status 1)\r\n  File '" + scenes + name +
           "' line 2: Parse Error: No matching } in 'sphere', plane found instead\r\n";
  };
  // A scene takes four rows, its name and three for the error. Four scenes make 16, and the
  // heading, the "more" line, the hint and the question bring it to 20: that fits a screen of 25
  // rows but not one of 24, where three are shown. With 40 rows all five fit and more is null.
  struct Case { int rows; size_t shown; const char* more; };
  // Each error line takes three rows: "  File", the path cut to a row, the rest.
  const Case cases[] = {{25, 4, "and 1 more, F2 shows it"}, {24, 3, "and 2 more, F2 shows them"},
                        {40, 5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // The size is set before the trace, because the number of errors kept in the text depends on
    // it.
    ui.size = {80, c.rows};
    ui.Answer(plat::kResultCancel);
    TraceList(names);
    std::string expected = "The ray tracer failed on:\r\n";
    for (size_t k = 0; k < c.shown; ++k) expected += failure(names[k]);
    if (c.more) expected += std::string(c.more) + "\r\n";
    expected += "F2 on the panel shows the last run.\r\nOpen A.POV at line 2 in the editor?";
    EXPECT_EQ(ui.boxes.back(), (BoxRecord{expected, plat::kOkCancel, "WARNING", true}));
    // Drawn, the box shows every line of it, the question last.
    look::MessageBoxView box(expected, plat::kOkCancel, "WARNING");
    EXPECT_TRUE(box.ShowsAll(80, c.rows));
    look::Grid grid(80, c.rows);
    box.Draw(grid, plat::TheDesktop());
    look::Rect f = box.Frame(80, c.rows);
    // The frame's last row is f.row + f.height - 1, so the question is expected three rows above
    // it, starting right after the left border.
    EXPECT_NE(grid.RowText(f.row + f.height - 4).find("║ Open A.POV at line 2 in the editor?"), std::string::npos)
        << grid.RowText(f.row + f.height - 4);
    panel::Ray1().Unload();
  }
}

}  // namespace
