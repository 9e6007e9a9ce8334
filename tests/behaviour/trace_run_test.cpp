/*
 * Presses the panel's trace button as a user would and checks what follows. A test fills the work
 * list, starts the panel, sets its controls and clicks; a fake tracer found through PATH records
 * the arguments of each run, while ui keeps the banners, message boxes, beeps and screen
 * refreshes. The answer to a message box is queued with ui.Answer before the click that brings the
 * box up. The banner and the recorded arguments are checked apart, because the same settings are
 * written differently in each.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "lastrun/lastrun.h"
#include "support/fake_tracer.h"
#include "support/panel_fixture.h"
#include "workfiles/filepath.h"

namespace {

using headless::BoxRecord;
using testing_support::FakeTracerOnPath;
using testing_support::PanelTest;
using testing_support::RecordedRuns;
using V = std::vector<std::string>;

class TraceRun : public PanelTest {
 protected:
  // Replaces the work list through the program's shared state. Entries from an earlier, longer
  // list stay in Work_Files, so Work_Count alone marks where the list ends.
  void WorkFiles(const V& names) {
    for (size_t i = 0; i < names.size(); ++i) RAY::Work_Files[i] = names[i];
    RAY::Work_Count = static_cast<int16_t>(names.size());
  }
  // The worked example's settings, chosen as a user would.
  void ExampleSettings() {
    Ray1("Dis_Cmb").Choose(1);
    Ray1("Pal_Cmb").Choose(1);
    Ray1("For_Cmb").Choose(0);
    Ray1("Res_Cmb").Choose(2);
    Ray1("Qual_Scroll").ScrollTo(9);
    Ray1("Aa_Scl").ScrollTo(3);
    // A click toggles, so this turns the four on only if they were off before; call it once per
    // panel.
    for (const char* c : {"Dis_Tr_Chk", "Pr_Ex_Chk", "Buf_Chk", "Start_End_Chk"}) Ray1(c).Click();
    Ray1("St_Line_Txt").SetText("1");
    Ray1("End_Line_Txt").SetText("100");
  }
  void Trace() { Ray1("Tr_Cmd").Click(); }
  std::string Counter() { return Ray1("Tr_Cmplt_Lbl").Caption(); }
  std::vector<V> Recorded() { return RecordedRuns(dir.path() + "/povray-args.txt"); }

  FakeTracerOnPath tracer;
};

TEST_F(TraceRun, RunsTheTracerOncePerWorkFileAndCountsTheRuns) {
  // The blank before each line end must not reach the tracer: the first line arrives as
  // +L"/usr/share/povray/include", with the quote closing right after the name.
  dir.Write("POVRAY.DEF", "+l/usr/share/povray/include \r\n+l" + dir.path() + " \r\n");
  WorkFiles({"CHESS.POV", "GLASS.POV"});
  StartPanel();
  ExampleSettings();
  Trace();
  ASSERT_EQ(ui.runs.size(), 2u);
  EXPECT_EQ(ui.runs[0].banner[0],
            "povray -iCHESS.POV -oCHESS.tga +d13 +ft +w320 +h200 +q9  +p +a.3  +b30  +s1  +e100 ");
  EXPECT_EQ(ui.runs[1].banner[0],
            "povray -iGLASS.POV -oGLASS.tga +d13 +ft +w320 +h200 +q9  +p +a.3  +b30  +s1  +e100 ");
  // What the tracer receives differs from the banner: names carry quotes inside the argument, +a.3
  // becomes +a0.3, +s1 and +e100 become +sr1 and +er100, and +b30 is not passed on.
  const V chess = {"-i\"CHESS.POV\"", "-o\"CHESS.tga\"", "+d13", "+ft", "+w320", "+h200", "+q9",
                   "+p", "+a0.3", "+sr1", "+er100", "+L\"/usr/share/povray/include\"",
                   "+L\"" + dir.path() + "\""};
  ASSERT_EQ(Recorded().size(), 2u);
  EXPECT_EQ(Recorded()[0], chess);
  EXPECT_EQ(Recorded()[1][0], "-i\"GLASS.POV\"");
  std::string started = "started: povray";
  for (const std::string& a : chess) started += " " + a;
  EXPECT_EQ(ui.runs[0].banner[1], started);
  for (const auto& run : ui.runs) {
    EXPECT_EQ(run.formsShown, 0u) << "the panel is hidden while the tracer runs";
    EXPECT_FALSE(run.result.Failed());
  }
  EXPECT_EQ(Counter(), " 2");
  // Between the runs and after the last, the panel shows with its counter.
  ASSERT_EQ(ui.refreshes.size(), 2u);
  EXPECT_NE(ui.refreshes[0].RowText(18).find("MESSAGE:   Trace 1 Complete."), std::string::npos);
  EXPECT_NE(ui.refreshes[1].RowText(18).find("MESSAGE:   Trace 2 Complete."), std::string::npos);
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ui.beeps, 0);
}

// Without its library directories no run would find its scenes.
TEST_F(TraceRun, APovrayDefThatCannotBeReadRefusesTheTrace) {
  WorkFiles({"A.POV"});
  StartPanel();
  Ray1("Res_Cmb").Choose(0);
  // A FIFO exists, but an ordinary open for reading would wait for a writer, so the trace has to
  // refuse it by its kind or this test would hang.
  ASSERT_EQ(mkfifo("POVRAY.DEF", 0644), 0);
  const std::string counter = Counter();
  ui.Answer(plat::kResultOk);
  Trace();
  EXPECT_EQ(ui.boxes, (std::vector<BoxRecord>{{"POVRAY.DEF could not be read:\r\nNot a regular file but a FIFO\r\n"
                                               "Nothing was traced: the runs would not find their scenes.",
                                               0, "WARNING", true}}));
  EXPECT_TRUE(ui.runs.empty());
  EXPECT_EQ(Counter(), counter);
}

TEST_F(TraceRun, FiveWorkFilesGiveFiveRunsAndNoLibraryOptionsWithoutPovrayDef) {
  WorkFiles({"A.POV", "B.POV", "A.POV", "C.POV", "D.POV"});
  StartPanel();
  Ray1("Res_Cmb").Choose(0);
  Trace();
  EXPECT_EQ(Counter(), " 5");
  auto runs = Recorded();
  ASSERT_EQ(runs.size(), 5u);
  // The repeated A.POV gets a run of its own, at index 2. With no format chosen the output name
  // has no extension, and the 0 put before the scale's text turns 0.0 into 00.0 just as it turned
  // .3 into 0.3.
  EXPECT_EQ(runs[2], (V{"-i\"A.POV\"", "-o\"A\"", "-dCC", "+fC", "+w80", "+h60", "+q0", "+a00.0"}));
}

// Three reasons to refuse hold at once, and each step removes the one just shown: resolution
// first, then the File box, then DISPLAY with VERBOSE. The first box comes without a beep, the
// other two add one each.
TEST_F(TraceRun, RefusalsComeInTheirOrderAndOnlyTheFirstShows) {
  WorkFiles({"A.POV"});
  StartPanel();
  // A starting value that shows whether a refused trace touches the counter. The trace that
  // finally runs counts afresh and gives " 1", not " 5".
  Ray1("Tr_Cmplt_Lbl").SetCaption(" 4");
  Ray1("Dis_Tr_Chk").Click();
  Ray1("Verb_Chk").Click();
  Ray1("Res_Cmb").Choose(6);  // "User Defined  "
  Ray1("File_Txt").SetText("");
  ui.Answer(1);
  Trace();
  EXPECT_EQ(ui.boxes.back(), (BoxRecord{"Resolution not set!", 0, "WARNING", false}));
  EXPECT_EQ(ui.beeps, 0);
  Ray1("Res_Cmb").SetText("+w400 +h300  ");
  ui.Answer(1);
  Trace();
  EXPECT_EQ(ui.boxes.back(), (BoxRecord{"Input File not selected!", 0, "WARNING", true}));
  EXPECT_EQ(ui.beeps, 1);
  Ray1("File_Txt").SetText(" ");  // blanks are not empty
  ui.Answer(1);
  Trace();
  EXPECT_EQ(ui.boxes.back(),
            (BoxRecord{"Cannot have DISPLAY and VERBOSE on together!\r\nPlease turn one setting off.",
                       0, "WARNING", true}));
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(ui.boxes.size(), 3u);
  EXPECT_TRUE(ui.runs.empty());
  EXPECT_EQ(Counter(), " 4");
  Ray1("Verb_Chk").Click();
  Trace();
  ASSERT_EQ(Recorded().size(), 1u);
  // The resolution text splits at its blanks into separate arguments: after -i, -o, -d and +f,
  // index 4 is its first half.
  EXPECT_EQ(Recorded()[0][4], "+w400");
  EXPECT_EQ(Counter(), " 1");
}

// The File box may name a scene that is on no work list: typed there, or
// left by the work files form returning an empty list (Br, a scene added,
// Return, Br again, whose list starts empty, Return). TRACE then says that
// nothing ran and how to put scenes on the list, rather than counting none.
TEST_F(TraceRun, AnEmptyWorkListTracesNothingAndSaysHowToFillIt) {
  const BoxRecord advice{"The work list is empty: nothing was traced.\r\n"
                         "Put scenes on it with 'Br' beside the File box,\r\nAdd, and Return to Control.",
                         0, "ADVICE", true};
  dir.Write("BALL.POV", "// scene\n");
  RAY::Img_Path = dir.path();
  StartPanel();
  // The first visit adds a scene; the second starts with an empty list and returns it unchanged.
  // Afterwards the File box still names BALL.POV though the work list holds nothing, which is the
  // state the traces below need.
  for (int visit = 0; visit < 2; ++visit) {
    Ray1("B_Fil_Cmd").Click();
    plat::Form& filepath = workfiles::Filepath();
    ASSERT_EQ(filepath["File_Cmb"].ListCount(), 0);
    if (visit == 0) {
      const std::vector<std::string>& files = filepath["File1"].Items().items;
      auto ball = std::find(files.begin(), files.end(), "BALL.POV");
      ASSERT_NE(ball, files.end());
      filepath["File1"].Choose(static_cast<int>(ball - files.begin()));
      filepath["Add_Cmd"].Click();
    }
    filepath["Ok_Fil_Sel_Cmd"].Click();
  }
  ASSERT_EQ(Ray1("File_Txt").Text(), "BALL.POV");
  ASSERT_EQ(RAY::Work_Count, 0);
  for (const char* typed : {"", "TYPED.POV"}) {
    SCOPED_TRACE(typed);
    if (*typed) Ray1("File_Txt").SetText(typed);
    Ray1("Res_Cmb").Choose(0);
    Ray1("Tr_Cmplt_Lbl").SetCaption(" 3");
    ui.boxes.clear();
    ui.Answer(plat::kResultOk);
    Trace();
    EXPECT_TRUE(ui.runs.empty());
    EXPECT_EQ(ui.boxes, std::vector<BoxRecord>{advice});
    EXPECT_EQ(Counter(), " 3");
  }
}

TEST_F(TraceRun, HostileNamesReachTheTracerAsOneArgumentEachAndRunNothingElse) {
  const V names = {"$(touch pwned1).pov", "a;touch pwned2;.pov", "x|touch pwned3|.pov", "*.pov",
                   "-leading.pov", "my scene.pov", "it's.pov", "say \"hi\".pov", "`touch pwned4`.pov",
                   "\xff\xfe bytes.pov"};
  StartPanel();
  // An empty File box would refuse the trace; the names that run come from the work files.
  Ray1("File_Txt").SetText(names[0]);
  // Ten names go through in two batches, and the record grows over both. Five are taken each time,
  // so keep the number of names a multiple of five.
  for (size_t from = 0; from < names.size(); from += 5) {
    WorkFiles(V(names.begin() + static_cast<long>(from), names.begin() + static_cast<long>(from) + 5));
    Trace();
  }
  auto runs = Recorded();
  ASSERT_EQ(runs.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    // Double quotes surround a name unless it holds one itself: it's.pov gets double quotes, say
    // "hi".pov single ones.
    std::string q = n.find('"') == std::string::npos ? "\"" : "'";
    EXPECT_EQ(runs[i][0], "-i" + q + n + q) << n;
    EXPECT_EQ(runs[i][1], "-o" + q + n.substr(0, n.size() - 4) + q) << n;
    // Eight in all even for my scene.pov, so the blank did not split the name.
    EXPECT_EQ(runs[i].size(), 8u) << n;
  }
  for (const char* f : {"pwned1", "pwned2", "pwned3", "pwned4"})
    EXPECT_NE(access(f, F_OK), 0) << f << " was created: a shell saw the name";
}

TEST_F(TraceRun, ANameWithBothKindsOfQuoteIsRefusedBeforeAnythingRuns) {
  // The good name comes first to show that the whole list is checked before the first run starts.
  WorkFiles({"GOOD.POV", "it's \"bad\".pov"});
  StartPanel();
  ui.Answer(1);
  Trace();
  EXPECT_TRUE(ui.runs.empty());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"Cannot trace it's \"bad\".pov: the name it's \"bad\".pov "
                                    "holds both kinds of quote.", 0, "WARNING", true}));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(Counter(), " 0");
}

TEST_F(TraceRun, FailedRunsCountAsRunsAndAreReportedTogether) {
  WorkFiles({"A.POV", "B.POV"});
  StartPanel();
  tracer.Do("fail");
  ui.Answer(1);
  Trace();
  EXPECT_EQ(Counter(), " 2");
  ASSERT_EQ(ui.runs.size(), 2u);
  // The last run has no rest to stop.
  EXPECT_EQ(ui.runs[0].failureNote,
            (std::vector<std::string>{"The ray tracer failed on A.POV (exit status 3).",
                                      "Press Enter to go on with the batch, Esc to stop it."}));
  EXPECT_EQ(ui.runs[1].failureNote,
            (std::vector<std::string>{"The ray tracer failed on B.POV (exit status 3).",
                                      "Press Enter to return to the panel."}));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"The ray tracer failed on:\r\nA.POV (exit status 3)\r\n"
                                    "B.POV (exit status 3)\r\nShow the last run?",
                                    plat::kOkCancel, "WARNING", true}));
  EXPECT_EQ(ui.beeps, 1);
  // OK shows the log over the panel.
  plat::Form& view = lastrun::Lastrun();
  ASSERT_EQ(plat::TheDesktop().Active(), &view);
  EXPECT_NE(view["Text1"].Text().find("Run 2 of 2"), std::string::npos);
  view.Unload();
  EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
}

TEST_F(TraceRun, AKilledTracerIsReportedByItsSignal) {
  WorkFiles({"A.POV"});
  StartPanel();
  tracer.Do("kill");
  ui.Answer(1);
  Trace();
  EXPECT_EQ(Counter(), " 1");
  EXPECT_EQ(ui.boxes.back().text, "The ray tracer failed on:\r\nA.POV (signal SIGKILL)\r\n"
                                     "Show the last run?");
}

TEST_F(TraceRun, ATracerThatCannotStartIsNamedWithTheReasonAndCountedAsARun) {
  FakeTracerOnPath nowhere(dir.path());  // first on PATH: a directory of the test's own
  // PATH holds nothing but the test's directory, so neither the fixture's fake nor an installed
  // povray can be started.
  setenv("PATH", dir.path().c_str(), 1);
  struct Case { const char* what; bool present; const char* reason; };
  const Case cases[] = {
      {"none on PATH", false, "povray was not found on PATH"},
      {"one that may not be run", true, "povray could not be started: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file stays for the rest of the loop, so the case that needs no povray at all has to come
    // first.
    if (c.present) dir.Write("povray", "#!/bin/sh\nexit 0\n");  // without the execute bits
    WorkFiles({"A.POV"});
    StartPanel();
    ui.Answer(plat::kResultCancel);
    Trace();
    EXPECT_EQ(Counter(), " 1");
    EXPECT_EQ(ui.boxes.back().text, std::string("The ray tracer failed on:\r\nA.POV (") + c.reason +
                                         ")\r\nShow the last run?");
    EXPECT_EQ(ui.runs.back().failureNote,
              (std::vector<std::string>{std::string("The ray tracer failed on A.POV (") + c.reason + ").",
                                        "Press Enter to return to the panel."}));
    EXPECT_EQ(plat::TheDesktop().Active(), &panel::Ray1());
    panel::Ray1().Unload();
  }
}

TEST_F(TraceRun, ShortWorkFileNamesKeepTheirWholeNameAsOutput) {
  WorkFiles({"ab", "abcd"});
  StartPanel();
  Ray1("For_Cmb").Choose(0);
  Trace();
  // Four characters are dropped from the end of abcd, as from CHESS.POV, which leaves only .tga;
  // ab is too short for that and stays whole. Click Arrow stands where the resolution would, as
  // none was chosen here.
  EXPECT_EQ(ui.runs[0].banner[0], "povray -iab -oab.tga -dCC +ft Click Arrow +q0 +a0.0 ");
  EXPECT_EQ(ui.runs[1].banner[0], "povray -iabcd -o.tga -dCC +ft Click Arrow +q0 +a0.0 ");
  EXPECT_EQ(Counter(), " 2");
}

TEST_F(TraceRun, EscAtThePromptStopsTheRestAndTheBoxNamesWhatRanAndWhatDidNot) {
  WorkFiles({"A.POV", "B.POV", "C.POV"});
  StartPanel();
  tracer.Do("fail");
  // Takes effect after A.POV fails, so B.POV and C.POV do not start and the counter stops at 1.
  ui.StopAtPrompt();
  ui.Answer(plat::kResultCancel);
  Trace();
  EXPECT_EQ(Recorded().size(), 1u);
  ASSERT_EQ(ui.runs.size(), 1u);
  EXPECT_TRUE(ui.runs[0].restStopped);
  EXPECT_EQ(Counter(), " 1");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (BoxRecord{"The ray tracer failed on:\r\nA.POV (exit status 3)\r\n"
                                    "Esc stopped the batch after A.POV; not started: B.POV, C.POV.\r\n"
                                    "Show the last run?",
                                    plat::kOkCancel, "WARNING", true}));
  EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(TraceRun, EachRunOfTheBatchGetsTheProgressRowButDisplayTraceHasTheWholeTerminal) {
  WorkFiles({"A.POV", "B.POV"});
  StartPanel();
  Trace();
  ASSERT_EQ(ui.runs.size(), 2u);
  EXPECT_TRUE(ui.runs[0].newBatch);
  EXPECT_FALSE(ui.runs[1].newBatch);
  EXPECT_TRUE(ui.runs[0].stopsRest);
  EXPECT_FALSE(ui.runs[1].stopsRest);
  ASSERT_TRUE(ui.runs[1].progressRow);
  // progressRow is fed the output piece by piece, with the seconds so far. The percentage shows
  // only once "pix" and "els (75%)" have joined into a whole line, and the time is rounded: 1.6
  // gives 0:02, and so does 2.1.
  EXPECT_EQ(ui.runs[1].progressRow("Parsing\r\n", 0.2), "Scene 2 of 2: B.POV  0:00");
  EXPECT_EQ(ui.runs[1].progressRow("Rendered 48 of 64 pix", 1.6), "Scene 2 of 2: B.POV  0:02");
  EXPECT_EQ(ui.runs[1].progressRow("els (75%)\r", 2.1), "Scene 2 of 2: B.POV  render 75%  0:02");
  Ray1("Dis_Tr_Chk").Click();
  Trace();
  ASSERT_EQ(ui.runs.size(), 4u);
  EXPECT_FALSE(ui.runs[2].progressRow);
}

}  // namespace
