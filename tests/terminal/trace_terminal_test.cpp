#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/process/relay_filter.h"
#include "support/fake_tracer.h"
#include "terminal_support.h"

namespace {

using testing_support::RecordedRuns;
using testing_support::TerminalTest;
using testing_support::TrueColour;
using V = std::vector<std::string>;

// Screen cells of the controls that the road goes through.
constexpr term::Pos kBrowseWorkFile{15, 21}, kTrace{22, 21}, kExit{22, 37};
constexpr term::Pos kResArrow{12, 47}, kForArrow{16, 47};
constexpr term::Pos kAdd{7, 37}, kRemove{11, 37}, kReturn{19, 40};
constexpr int kFileRow = 6, kFileCol = 12;    // first row of the file list
constexpr int kWorkRow = 7, kWorkCol = 50;    // first row of the work list
constexpr term::Pos kAaRight{14, 72}, kQualRight{11, 71}, kBuffer{9, 53}, kStartEnd{17, 54};
constexpr term::Pos kStartLine{19, 60}, kEndLine{19, 73};

bool IsPanel(const term::TmuxSession& s) {
  return s.Find("ORVALENT 1.2") && s.Find("About") && s.Find(">>  File Format <<");
}

// Scenes in an image directory of their own, the panel started in another
// directory whose POVRAY.DEF names it and an include directory.
class TraceTerminal : public TerminalTest {
 protected:
  TraceTerminal() {
    for (const char* d : {"/run", "/scenes", "/incl"}) mkdir((dir.path() + d).c_str(), 0755);
    dir.Write("incl/mycolours.inc", "#declare Warm = rgb <1, 0.4, 0.1>;\n");
    const std::string scene =
        "#version 3.7;\n#include \"mycolours.inc\"\n"
        "background { rgb <0.2, 0.3, 0.4> }\n"
        "camera { location <0, 2, -5> look_at <0, 1, 0> }\n"
        "light_source { <2, 4, -3> color rgb 1 }\n"
        "sphere { <0, 1, 0>, 1 pigment { Warm } }\n"
        "plane { y, 0 pigment { checker rgb 1 rgb <0, 0, 1> } }\n";
    for (const char* n : {"ball.pov", "glass scene.pov", "notes.txt"}) dir.Write(std::string("scenes/") + n, scene);
    dir.Write("run/POVRAY.DEF", "+l" + dir.path() + "/incl \r\n+l" + dir.path() + "/scenes \r\n");
  }
  // env: assignments put before the program, such as "FAKE_POVRAY_DO=fail".
  // The panel's pid is in run/orvalent.pid.
  term::TmuxSession& Start(bool fakeTracer, const std::string& env = "", int cols = 80, int rows = 25) {
    Launch("echo $$ >orvalent.pid; " + PathTo(fakeTracer) + env + " ", dir.path() + "/run", cols, rows);
    EXPECT_TRUE(session_->WaitFor(IsPanel)) << session_->Dump();
    return *session_;
  }
  // The same in an interactive shell with job control, as a user starts it.
  term::TmuxSession& StartInShell(const std::string& env) {
    StartFromShell(dir.path() + "/run", "orvalent.pid", PathTo(true) + env + " ");
    EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
    return *session_;
  }
  std::string PathTo(bool fakeTracer) {
    return fakeTracer ? std::string("PATH='") + ORVALENT_FIXTURES + "':\"$PATH\" " : "";
  }
  pid_t PidIn(const std::string& file) {
    pid_t pid = 0;
    std::ifstream(dir.path() + "/run/" + file) >> pid;
    return pid;
  }
  term::TmuxSession& S() { return *session_; }
  void Click(term::Pos p) { ASSERT_TRUE(S().Click(p.row, p.col)) << S().Dump(); }
  bool WaitForPanel(int timeoutMs = term::kHangMs) { return S().WaitFor(IsPanel, timeoutMs); }

  // Browse, add these files by their rows in the file list, return.
  void ChooseWorkFiles(const std::vector<int>& rows) {
    Click(kBrowseWorkFile);
    ASSERT_TRUE(S().WaitForText("WORK FILES")) << S().Dump();
    for (int row : rows) {
      Click({kFileRow + row, kFileCol});
      Click(kAdd);
    }
    Click(kReturn);
    ASSERT_TRUE(WaitForPanel()) << S().Dump();
  }
  // Opens a list by its arrow and clicks its item.
  void ChooseItem(term::Pos arrow, int item) {
    Click(arrow);
    Click({arrow.row + 1 + item, arrow.col - 10});
  }
  // Read off one capture of the screen: a run may draw between two.
  std::string Counter() {
    for (const std::string& row : S().Screen()) {
      size_t at = row.find("MESSAGE:   Trace");
      if (at != std::string::npos) return row.substr(at + 16, 3);
    }
    return "";
  }
  std::vector<V> Recorded() { return RecordedRuns(dir.path() + "/run/povray-args.txt"); }
  // The real tracer on broken.pov, alone on the work list, up to the
  // failure box with its question.
  void TraceBrokenToItsFailureBox(const std::string& question) {
    Start(false);
    ChooseWorkFiles({1});  // ball.pov, broken.pov, ...
    ChooseItem(kResArrow, 0);
    Click(kTrace);
    ASSERT_TRUE(S().WaitForText("The ray tracer failed on broken.pov (exit status 1).")) << S().Dump();
    S().Keys("Enter");
    ASSERT_TRUE(S().WaitForText(question)) << S().Dump();
  }
  // Ctrl-Z during a run, some seconds at the shell, then fg: the shell's
  // line is left behind once the job has the terminal again.
  void SuspendAndResume(unsigned seconds) {
    S().Keys("C-z");
    ASSERT_TRUE(S().WaitForText("Stopped")) << S().Dump();
    sleep(seconds);
    S().Type("fg\r");
    ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
      return t.Screen()[static_cast<size_t>(t.CursorPos().row)].find("fg") == std::string::npos;
    })) << S().Dump();
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A valid uncompressed or run-length TGA of true colour and that size.
void ExpectTga(const std::string& path, int width, int height) {
  std::string d = ReadFile(path);
  ASSERT_GE(d.size(), 18u) << path;
  auto u16 = [&](size_t at) { return static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8; };
  int type = d[2], depth = static_cast<unsigned char>(d[16]);
  EXPECT_TRUE(type == 2 || type == 10) << type;
  EXPECT_EQ(u16(12), width);
  EXPECT_EQ(u16(14), height);
  EXPECT_TRUE(depth == 24 || depth == 32) << depth;
  if (type == 2) {
    EXPECT_GE(d.size(), 18u + static_cast<size_t>(width * height * depth / 8));
  }
}

TEST_F(TraceTerminal, WholeRoadWithTheMouseAndTheFakeTracer) {
  Start(true, "FAKE_POVRAY_DO=wait");
  ChooseWorkFiles({0, 1});  // ball.pov, "glass scene.pov"
  EXPECT_TRUE(S().Find("│ball.pov")) << S().Dump();
  ChooseItem(kResArrow, 0);  // +w80 +h60
  ChooseItem(kForArrow, 0);  // t Targa
  Click(kBuffer);
  Click(kTrace);
  // The tracer has the terminal: its output, under the two command lines.
  ASSERT_TRUE(S().WaitForText("fake povray is tracing")) << S().Dump();
  EXPECT_TRUE(S().Find("povray -iball.pov -oball.tga -dCC +ft +w80 +h60 +q0 +a0.0  +b30 ")) << S().Dump();
  EXPECT_TRUE(S().Find("started: povray -i\"ball.pov\" -o\"ball.tga\" -dCC +ft +w80 +h60 +q0 +a00.0 +L"))
      << S().Dump();
  EXPECT_FALSE(S().Find("ORVALENT 1.2"));
  S().Keys("Enter");
  // Run 1's line is still on the screen: the second run is known by its
  // recorded arguments, written only once the terminal (and its flushed
  // input) is its own.
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) {
    return Recorded().size() == 2 && t.Find("povray -iglass scene.pov");
  })) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(WaitForPanel()) << S().Dump();
  EXPECT_EQ(Counter(), " 2 ");
  auto runs = Recorded();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1], (V{"-i\"glass scene.pov\"", "-o\"glass scene.tga\"", "-dCC", "+ft", "+w80", "+h60",
                        "+q0", "+a00.0", "+L\"" + dir.path() + "/incl\"", "+L\"" + dir.path() + "/scenes\""}));
  // Every row of the panel is drawn again, none of the tracer's output is left.
  EXPECT_FALSE(S().Find("fake povray"));
  EXPECT_EQ(S().Screen()[24].substr(0, 3), "╚");
  EXPECT_TRUE(S().Find("║  MESSAGE:   Trace 2 Complete.")) << S().Dump();
  Click(kExit);
  EXPECT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); }));
}

TEST_F(TraceTerminal, WholeRoadWithKeysOnly) {
  Start(true);
  S().Keys("Tab Tab Tab Enter");  // to the work file's Browse
  ASSERT_TRUE(S().WaitForText("WORK FILES")) << S().Dump();
  // The file list has the focus: mark the second file, Tab to Add.
  S().Keys("Down Down Tab Tab Tab Tab Tab Enter");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    return t.Screen()[kWorkRow].find("glass scene.pov", 40) != std::string::npos;
  })) << S().Dump();
  S().Keys("BTab BTab BTab Enter");  // Return to Control
  ASSERT_TRUE(WaitForPanel()) << S().Dump();
  EXPECT_TRUE(S().Find("│glass scene.pov") || S().Find("│glass scene.p")) << S().Dump();
  // Res_Cmb: Tab from the first control, open the list, second item.
  S().Keys("Tab Tab Tab Tab Tab Tab Tab Tab F4 Down Enter");
  ASSERT_TRUE(S().WaitForText("+w160 +h120")) << S().Dump();
  // To TRACE: For_Cmb, the six switches, Aa_Scl, two boxes, Qual_Scroll, TRACE.
  for (int i = 0; i < 12; ++i) S().Keys("Tab");
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession&) { return Recorded().size() == 1; })) << S().Dump();
  ASSERT_TRUE(WaitForPanel()) << S().Dump();
  EXPECT_TRUE(S().WaitFor([&](const term::TmuxSession&) { return Counter() == " 1 "; })) << S().Dump();
  EXPECT_EQ(Recorded()[0][4], "+w160");
}

TEST_F(TraceTerminal, RealTracerWritesATargaOfTheChosenSize) {
  Start(false);
  ChooseWorkFiles({0});
  ChooseItem(kResArrow, 0);
  ChooseItem(kForArrow, 0);
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  EXPECT_FALSE(S().Find("WARNING")) << S().Dump();
  ExpectTga(dir.path() + "/run/ball.tga", 80, 60);
}

TEST_F(TraceTerminal, At80x24AWholeTraceByMouseAndKeysWithTheRealTracer) {
  Start(false, "", 80, 24);
  EXPECT_FALSE(S().Find("F1 Help")) << "the panel's bottom border is below the screen\n" << S().Dump();
  ChooseWorkFiles({0});  // ball.pov
  // The resolution by keys: its field clicked, the list opened, its first item chosen.
  Click({kResArrow.row, kResArrow.col - 10});
  S().Keys("M-Down");
  ASSERT_TRUE(S().WaitForText("+w80 +h60")) << S().Dump();
  S().Keys("Home Enter");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    auto at = t.Find("+w80 +h60");
    return at && at->row == 12 && !t.Find("+w160");
  })) << S().Dump();
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  ExpectTga(dir.path() + "/run/ball.tga", 80, 60);
  // The log in the Last run view, which fits the 24 rows, closed by its button.
  S().Keys("F2");
  ASSERT_TRUE(WaitForCells(1, 36, "Last run")) << S().Dump();
  ASSERT_TRUE(S().WaitForText("POV-Ray finished")) << S().Dump();
  EXPECT_TRUE(S().Find("F1 Keys  Esc Close")) << S().Dump();
  ASSERT_TRUE(S().Wheel(10, 30, true));
  Click({3, 71});  // Close
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return !t.Find("═ Last run ═"); })) << S().Dump();
  // A box at 80x24, its OK clicked.
  Click({22, 61});  // Help
  ASSERT_TRUE(S().WaitForText("Exit                 Click on 'Exit'.")) << S().Dump();
  auto ok = S().Find("[ OK ]");
  ASSERT_TRUE(ok) << S().Dump();
  Click({ok->row, ok->col + 2});
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return !t.Find("Orvalent Help"); })) << S().Dump();
  Click(kExit);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << S().Dump();
  EXPECT_EQ(S().ExitStatus(), 0);
}

TEST_F(TraceTerminal, RealTracerWithAntiAliasingLinesBufferAndQuality) {
  Start(false);
  ChooseWorkFiles({1});  // "glass scene.pov"
  ChooseItem(kResArrow, 0);
  ChooseItem(kForArrow, 0);
  for (int i = 0; i < 3; ++i) Click(kAaRight);
  ASSERT_TRUE(S().WaitForText("│ .3")) << S().Dump();
  for (int i = 0; i < 9; ++i) Click(kQualRight);
  ASSERT_TRUE(S().WaitForText("│ 9")) << S().Dump();
  Click(kBuffer);
  Click(kStartEnd);
  // Types once the caret stands in the box.
  auto typeInto = [&](term::Pos box, const char* text) {
    Click(box);
    ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) {
      term::Pos at = t.CursorPos();
      return t.CursorVisible() && at.row == box.row && std::abs(at.col - box.col) <= 2;
    })) << S().Dump();
    S().Type(text);
  };
  typeInto(kStartLine, "10");
  typeInto({kEndLine.row, kEndLine.col - 1}, "50");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    return t.Find("[X] Save Buffer On") && t.Find("[X] Set Start/End Lines") && t.Find("│10") &&
           t.Find("│50");
  })) << S().Dump();
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  EXPECT_FALSE(S().Find("WARNING")) << S().Dump();
  ExpectTga(dir.path() + "/run/glass scene.tga", 80, 60);
  // Only rows 10 to 50 are traced; the others stay black.
  std::string d = ReadFile(dir.path() + "/run/glass scene.tga");
  ASSERT_EQ(d[2], 2);
  auto traced = [&](int row) {  // 1-based, from the top
    int stored = d[17] & 0x20 ? row - 1 : 60 - row;
    std::string pixels = d.substr(18 + static_cast<size_t>(d[0]) + static_cast<size_t>(stored) * 80 * 3, 80 * 3);
    return pixels.find_first_not_of('\0') != std::string::npos;
  };
  EXPECT_FALSE(traced(1));
  EXPECT_FALSE(traced(9));
  EXPECT_TRUE(traced(10));
  EXPECT_TRUE(traced(50));
  EXPECT_FALSE(traced(51));
  EXPECT_FALSE(traced(60));
}

TEST_F(TraceTerminal, RealTracerDrawingInTheTerminalLeavesThePanelWorking) {
  Start(false);
  ChooseWorkFiles({0});
  ChooseItem(kResArrow, 0);
  ChooseItem(kForArrow, 0);
  Click({4, 53});  // Display Trace
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  // The tracer left the terminal raw with the cursor hidden; the panel's
  // own settings are back: a click into a box shows the caret and typing works.
  Click(kStartLine);
  S().Type("7");
  EXPECT_TRUE(S().WaitForText("│7")) << S().Dump();
  EXPECT_TRUE(S().CursorVisible());
  ExpectTga(dir.path() + "/run/ball.tga", 80, 60);
}

TEST_F(TraceTerminal, FailedRunsLeaveTheOutputAskForEnterAndAreReported) {
  Start(true, "FAKE_POVRAY_DO=fail");
  ChooseWorkFiles({0, 1});
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on ball.pov (exit status 3).")) << S().Dump();
  auto note = S().Find("The ray tracer failed on ball.pov");
  EXPECT_EQ(S().Screen()[static_cast<size_t>(note->row + 1)], "Press Enter to go on with the batch, Esc to stop it.")
      << S().Dump();
  EXPECT_TRUE(S().Find("started: povray -i\"ball.pov\"")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on glass scene.pov (exit status 3)")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("WARNING")) << S().Dump();
  EXPECT_TRUE(S().Find("The ray tracer failed on:"));
  EXPECT_TRUE(S().Find("ball.pov (exit status 3)"));
  EXPECT_TRUE(S().Find("glass scene.pov (exit status 3)"));
  // OK shows the last run's log over the panel; Esc goes back to it.
  auto ok = S().Find("[ OK ]");
  ASSERT_TRUE(ok) << S().Dump();
  S().Click(ok->row, ok->col + 2);
  ASSERT_TRUE(S().WaitForText("═ Last run ═")) << S().Dump();
  EXPECT_TRUE(S().Find("Ended: exit status 3")) << S().Dump();
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return !t.Find("═ Last run ═"); })) << S().Dump();
  EXPECT_EQ(Counter(), " 2 ");
}

TEST_F(TraceTerminal, KilledMissingAndFloodingTracersGiveThePanelBack) {
  struct Case { const char* env; const char* note; };
  const Case cases[] = {
      {"FAKE_POVRAY_DO=kill", "(signal SIGKILL)"},
      {"FAKE_POVRAY_DO=flood", nullptr},
  };
  for (const Case& c : cases) {
    Start(true, c.env);
    ChooseWorkFiles({0});
    Click(kTrace);
    if (c.note) {
      ASSERT_TRUE(S().WaitForText(c.note)) << c.env << S().Dump();
      S().Keys("Enter");
      ASSERT_TRUE(S().WaitForText("WARNING")) << S().Dump();
      S().Keys("Escape");  // Enter would show the last run
    }
    ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) {
      return IsPanel(t) && !t.Find("WARNING") && Counter() == " 1 ";
    })) << c.env << S().Dump();
    EXPECT_FALSE(S().Find("fake povray output")) << S().Dump();
  }
  // No povray on PATH at all, or one that may not be run.
  mkdir((dir.path() + "/noexec").c_str(), 0755);
  dir.Write("noexec/povray", "#!/bin/sh\nexit 0\n");
  const Case missing[] = {
      {"PATH=/nonexistent ", "(povray was not found on PATH)"},
      {"PATH=../noexec ", "(povray could not be started: Permission"},
  };
  for (const Case& c : missing) {
    Launch(c.env, dir.path() + "/run");
    ASSERT_TRUE(WaitForPanel()) << S().Dump();
    ChooseWorkFiles({0});
    Click(kTrace);
    ASSERT_TRUE(S().WaitForText(c.note)) << c.env << S().Dump();
    S().Keys("Enter");
    ASSERT_TRUE(S().WaitForText("WARNING")) << S().Dump();
    EXPECT_TRUE(S().Find(std::string("ball.pov ") + c.note)) << S().Dump();  // in the box
  }
}

// Br, a scene added, Return, Br again (its list starts empty), Return: the
// File box still names the scene, and TRACE says that the work list is
// empty and how to fill it, instead of "Trace 0 Complete." and nothing.
TEST_F(TraceTerminal, TraceWithAnEmptyWorkListSaysSoAndHowToFillIt) {
  Start(true);
  ChooseWorkFiles({0});  // ball.pov
  ChooseWorkFiles({});
  EXPECT_TRUE(S().Find("│ball.pov")) << S().Dump();
  ChooseItem(kResArrow, 0);
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("The work list is empty: nothing was traced.")) << S().Dump();
  EXPECT_TRUE(S().Find("Put scenes on it with 'Br' beside the File box,")) << S().Dump();
  EXPECT_TRUE(S().Find("Add, and Return to Control.")) << S().Dump();
  EXPECT_TRUE(S().Find("ADVICE")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return !t.Find("ADVICE"); })) << S().Dump();
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(Counter(), " 0 ");
  Click(kExit);
  EXPECT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); }));
}

TEST_F(TraceTerminal, WorkFilesFormHelpAndRemove) {
  Start(true);
  Click(kBrowseWorkFile);
  ASSERT_TRUE(S().WaitForText("WORK FILES")) << S().Dump();
  Click({15, 63});  // Help
  ASSERT_TRUE(S().WaitForText("WORK FILES Help")) << S().Dump();
  auto head = S().Find("To Activate..                  Action");
  auto last = S().Find("Return to Control  Click on 'Return to Control'");
  ASSERT_TRUE(head && last) << S().Dump();
  EXPECT_EQ(last->row - head->row, 13);
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return !t.Find("WORK FILES Help"); }));
  Click({kFileRow, kFileCol});
  Click(kAdd);
  Click({kFileRow + 2, kFileCol});  // notes.txt: the advice comes, the name stays
  Click(kAdd);
  ASSERT_TRUE(S().WaitForText("It may be edited,but not traced.")) << S().Dump();
  S().Keys("Enter");
  Click({kWorkRow, kWorkCol});  // ball.pov into the edit field, then removed
  Click(kRemove);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    auto p = t.Find("notes.txt");
    auto q = t.Find("ball.pov");
    return p && q && q->col < 30 && t.Screen()[kWorkRow].find("notes.txt") != std::string::npos;
  })) << S().Dump();
  // The file list's and the edit field's cells in their colours.
  EXPECT_EQ(S().CellAt(6, 48).bg, TrueColour(15)) << "the edit field is white";
  EXPECT_EQ(S().CellAt(kFileRow + 2, kFileCol).bg, TrueColour(8)) << "the marked file, dark grey without the focus";
  Click({kFileRow + 1, kFileCol});
  EXPECT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    return t.CellAt(kFileRow + 1, kFileCol).bg == TrueColour(1);
  }))
      << "blue with the focus";
}

// What a terminal shows of bytes: the text without its control sequences.
std::string WithoutControlSequences(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) ++i;
    } else {
      ++i;
    }
  }
  return text;
}

// CPU time a process has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14) utime = std::stol(field);
    if (k == 15) stime = std::stol(field);
  }
  return utime + stime;
}

TEST_F(TraceTerminal, ASceneNameWithEscapeSequencesIsShownNotObeyed) {
  const std::string name = "\x1b]2;owned\x07\x1b[2Jx.pov";  // sets the title, clears the screen
  dir.Write("scenes/" + name, "sphere { 0, 1 }\n");
  Start(true, "FAKE_POVRAY_DO=fail");
  std::string title = S().Title();
  ChooseWorkFiles({0});
  Click(kTrace);
  const std::string shown = "\xEF\xBF\xBD]2;owned\xEF\xBF\xBD\xEF\xBF\xBD[2Jx.pov";
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on " + shown + " (exit status 3)")) << S().Dump();
  EXPECT_TRUE(S().Find("povray -i" + shown + " -o")) << "the lines before the run stay\n" << S().Dump();
  EXPECT_EQ(S().Title(), title);
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on:")) << S().Dump();
  EXPECT_EQ(S().Title(), title);
}

TEST_F(TraceTerminal, CtrlCAndCtrlBackslashAtThePromptGoOnWithTheBatch) {
  Start(true, "FAKE_POVRAY_DO=fail");
  ChooseWorkFiles({0, 1});
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("failed on ball.pov (exit status 3).")) << S().Dump();
  S().Keys("C-c");
  ASSERT_TRUE(S().WaitForText("failed on glass scene.pov (exit status 3).")) << S().Dump();
  S().Type("\x1c");  // Ctrl and backslash
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on:")) << S().Dump();
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && !t.Find("WARNING"); }))
      << S().Dump();
  EXPECT_EQ(Counter(), " 2 ");
  EXPECT_EQ(Recorded().size(), 2u);
  EXPECT_FALSE(S().Exited());
}

TEST_F(TraceTerminal, ThePanelWithItsCounterShowsBetweenRuns) {
  Start(true);
  ChooseWorkFiles({0, 1});
  const std::string log = dir.path() + "/output.log";
  S().RecordOutput(log);
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 2 "; }))
      << S().Dump();
  std::string out = ReadFile(log);
  size_t first = out.find("started: povray -i\"ball.pov\""), second = out.find("started: povray -i\"glass");
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  std::string between = out.substr(first, second - first);
  EXPECT_NE(between.find("ORVALENT 1.2"), std::string::npos) << "the panel is drawn between the runs";
  EXPECT_NE(WithoutControlSequences(between).find("Trace 1 Complete."), std::string::npos)
      << "with its counter";
}

// A tracer deaf to SIGTERM and SIGHUP gets SIGKILL after the grace period:
// none outlives the panel.
TEST_F(TraceTerminal, SigtermDuringARunEndsTheTracerFirstThenGivesTheTerminalBack) {
  for (const char* tracerDoes : {"wait", "deaf"}) {
    for (int sig : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(tracerDoes) + " " + std::to_string(sig));
      Start(true, std::string("FAKE_POVRAY_DO=") + tracerDoes);
      ChooseWorkFiles({0});
      Click(kTrace);
      ASSERT_TRUE(S().WaitForText("fake povray is tracing")) << S().Dump();
      pid_t panel = PidIn("orvalent.pid"), tracer = PidIn("povray.pid");
      ASSERT_GT(panel, 0);
      ASSERT_GT(tracer, 0);
      ASSERT_EQ(kill(panel, sig), 0);
      ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << S().Dump();
      EXPECT_EQ(S().ExitStatus(), 128 + sig);
      EXPECT_NE(kill(tracer, 0), 0) << "the tracer has ended too";
      EXPECT_FALSE(S().AlternateScreenOn());
      EXPECT_TRUE(S().CursorVisible());
      EXPECT_FALSE(S().MouseReportsOn());
    }
  }
}

TEST_F(TraceTerminal, ATracerThatLeavesItsInputNonBlockingAndTheMouseOnLeavesNoTrace) {
  Start(true, "FAKE_POVRAY_DO=odd");
  ChooseWorkFiles({0});
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  pid_t panel = PidIn("orvalent.pid");
  long before = CpuTicks(panel);
  usleep(1000 * 1000);
  EXPECT_LT(CpuTicks(panel) - before, sysconf(_SC_CLK_TCK) / 10) << "the idle panel waits, it does not spin";
  Click(kStartLine);
  S().Type("4");
  EXPECT_TRUE(S().WaitForText("│4")) << S().Dump();
  Click(kExit);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << S().Dump();
  EXPECT_FALSE(S().MouseReportsOn()) << "no mouse mode is left on";
}

TEST_F(TraceTerminal, CtrlZDuringARunStopsThePanelWithTheTracer) {
  StartInShell("FAKE_POVRAY_DO=wait");
  ChooseWorkFiles({0});
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("fake povray is tracing")) << S().Dump();
  SuspendAndResume(0);
  // The tracer has the terminal again; the panel draws nothing over it.
  usleep(200 * 1000);
  EXPECT_FALSE(S().Find("ORVALENT 1.2")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  Click(kExit);
}

// The fields of /proc/pid/stat after the program's name: its state first
// ("T" while stopped), then its parent; empty when there is no such process.
std::vector<std::string> ProcessFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t paren = all.rfind(')');
  std::vector<std::string> fields;
  if (paren == std::string::npos) return fields;
  std::istringstream rest(all.substr(paren + 1));
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;
}
char ProcessState(pid_t pid) {
  std::vector<std::string> f = ProcessFields(pid);
  return f.empty() ? '?' : f[0][0];
}

// Ctrl-C hammered through a batch whose every run fails at once (or is
// ended by the Ctrl-C): it answers the prompts, never ends the panel, and
// the log has every run.
TEST_F(TraceTerminal, ACtrlCStormDuringAFailingBatchNeitherEndsThePanelNorLosesTheLog) {
  for (const char* n : {"a1.pov", "a2.pov", "a3.pov", "a4.pov", "a5.pov"}) dir.Write(std::string("scenes/") + n, "");
  Start(true, "FAKE_POVRAY_DO=fail");
  ChooseWorkFiles({0, 1, 2, 3, 4});
  for (int batch = 1; batch <= 4; ++batch) {
    SCOPED_TRACE(batch);
    std::remove((dir.path() + "/run/ORVALENT.LOG").c_str());
    S().Keys("C-c");  // the pane's terminal opened before the storm's thread uses it
    // Hands on four keyboards: about one Ctrl-C a millisecond.
    std::atomic<bool> storm{true};
    std::vector<std::thread> hands;
    for (int k = 0; k < 4; ++k)
      hands.emplace_back([&] {
        while (storm) S().Keys("C-c");
      });
    Click(kTrace);
    S().WaitFor([](const term::TmuxSession& t) { return t.Exited() || t.Find("The ray tracer failed on:"); });
    storm = false;
    for (std::thread& hand : hands) hand.join();
    ASSERT_FALSE(S().Exited()) << S().Dump();
    ASSERT_TRUE(S().Find("The ray tracer failed on:")) << S().Dump();
    S().Keys("Escape");
    ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && !t.Find("WARNING"); }))
        << S().Dump();
    EXPECT_EQ(Counter(), " 5 ");
    std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
    EXPECT_NE(log.find("Run 5 of 5"), std::string::npos) << log;
  }
}

// The log is written as each run ends: a batch ended by a signal at the
// prompt after its first run still has that run.
TEST_F(TraceTerminal, ABatchEndedBySigtermKeepsTheLogOfTheRunsItMade) {
  Start(true, "FAKE_POVRAY_DO=fail");
  ChooseWorkFiles({0, 1});
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("failed on ball.pov (exit status 3).")) << S().Dump();
  ASSERT_EQ(kill(PidIn("orvalent.pid"), SIGTERM), 0);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << S().Dump();
  std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
  EXPECT_NE(log.find("\r\n\r\nRun 1 of 2\r\nCommand line: povray -iball.pov "), std::string::npos) << log;
  EXPECT_NE(log.find("Ended: exit status 3"), std::string::npos) << log;
  EXPECT_EQ(log.find("Run 2 of 2"), std::string::npos) << log;
}

// SIGTSTP and SIGCONT sent to the panel again and again during a run stop
// it and its tracer there and then; none is kept to stop it after the run.
TEST_F(TraceTerminal, ASigtstpStormDuringARunIsNotReplayedAfterIt) {
  StartInShell("FAKE_POVRAY_DO=wait");
  ChooseWorkFiles({0});
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("fake povray is tracing")) << S().Dump();
  std::vector<std::string> tracer = ProcessFields(PidIn("povray.pid"));
  ASSERT_GE(tracer.size(), 2u);
  pid_t panel = std::stoi(tracer[1]);
  for (int k = 0; k < 50; ++k) {
    kill(panel, SIGTSTP);
    usleep(2000);
    kill(panel, SIGCONT);
    usleep(2000);
  }
  ASSERT_TRUE(S().WaitForText("Stopped")) << "the panel stopped while the tracer ran\n" << S().Dump();
  usleep(300 * 1000);
  S().Type("fg\r");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession&) { return ProcessState(panel) != 'T'; })) << S().Dump();
  usleep(300 * 1000);
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  for (int k = 0; k < 10; ++k) {
    usleep(100 * 1000);
    ASSERT_NE(ProcessState(panel), 'T') << "stopped again after the run\n" << S().Dump();
  }
  EXPECT_TRUE(IsPanel(S())) << S().Dump();
  Click(kExit);
}

TEST_F(TraceTerminal, AParseErrorEndsInTheFailureBoxWhoseOkOpensTheEditorOnItsLine) {
  dir.Write("scenes/broken.pov",
            "camera { location <0, 2, -5> look_at 0 }\n"
            "light_source { <2, 4, -3> color rgb 1 }\n"
            "sphere { 0, 1\n"
            "  pigment { color rgb 1 }\n"
            "plane { y, 0 }\n");
  TraceBrokenToItsFailureBox("Open broken.pov at line 5 in the editor?");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(S().Find("broken.pov (exit status 1)")) << S().Dump();
  EXPECT_TRUE(S().Find("Parse Error:")) << S().Dump();
  auto ok = S().Find("[ OK ]");
  ASSERT_TRUE(ok) << S().Dump();
  Click({ok->row, ok->col + 2});
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    auto line = t.Find("│plane { y, 0 }");
    term::Pos at = t.CursorPos();
    return t.Find("SAVE FILE") && t.CursorVisible() && line && line->row == at.row && line->col + 1 == at.col;
  })) << S().Dump();
  EXPECT_TRUE(S().Find("broken.pov")) << "the editor's caption names the scene\n" << S().Dump();
}

// A render that fails after parsing: the failure box gives povray's line for
// the cause, not the general "Fatal error in renderer" that follows it.
TEST_F(TraceTerminal, AMissingPhotonMapIsNamedInTheFailureBoxByPovraysOwnLine) {
  dir.Write("scenes/photon.pov",
            "#version 3.7;\nglobal_settings { assumed_gamma 1 photons { count 100 load_file \"nothere.ph\" } }\n"
            "camera { location <0, 2, -5> look_at 0 }\n"
            "light_source { <2, 4, -3> color rgb 1 }\n"
            "sphere { 0, 1 pigment { color rgb 1 } photons { target } }\n");
  Start(false);
  ChooseWorkFiles({3});  // ball.pov, glass scene.pov, notes.txt, photon.pov
  ChooseItem(kResArrow, 0);
  for (int i = 0; i < 9; ++i) Click(kQualRight);  // photons are shot at quality 9
  ASSERT_TRUE(S().WaitForText("│ 9")) << S().Dump();
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on photon.pov (exit status 1).")) << S().Dump();
  EXPECT_TRUE(S().Find("Fatal error in renderer: Uncategorized error.")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("Show the last run?")) << S().Dump();
  auto failed = S().Find("photon.pov (exit status 1)");
  ASSERT_TRUE(failed) << S().Dump();
  EXPECT_NE(S().Screen()[static_cast<size_t>(failed->row + 1)].find(
                "║   Photon Error: Could not load photon map (nothere.ph)"),
            std::string::npos)
      << S().Dump();
  EXPECT_FALSE(S().Find("Uncategorized")) << S().Dump();
}

// A missing brace found by sight: the failure box opens the scene at the
// error's line, the caret put beside the sphere's brace marks it white on
// red, and the brace typed where it belongs marks the pair black on cyan;
// Ctrl+] goes from one to the other, as the editor's F1 box says.
TEST_F(TraceTerminal, AMissingBraceFromTheFailureBoxIsMarkedAndItsMateFoundWithCtrlRightBracket) {
  dir.Write("scenes/broken.pov",
            "camera { location <0, 2, -5> look_at 0 }\n"
            "sphere { 0, 1 pigment { rgb 1 }\n"
            "\n"
            "box { 0, 1 } // the tracer stops here\n");
  TraceBrokenToItsFailureBox("Open broken.pov at line 4 in the editor?");
  if (HasFatalFailure()) return;
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    auto line = t.Find("│box { 0, 1 }");
    return t.Find("SAVE FILE") && line && line->row == t.CursorPos().row;
  })) << S().Dump();
  auto sphere = S().Find("│sphere { 0, 1 pigment { rgb 1 }");
  ASSERT_TRUE(sphere) << S().Dump();
  const int row = sphere->row, brace = sphere->col + 8;  // the text starts a cell after the frame
  // tmux-256color paints the true colours: each the nearest of xterm's fixed 256.
  EXPECT_EQ(S().CellAt(row, brace).bg, TrueColour(6)) << "no mark while the caret is elsewhere\n" << S().Dump();
  EXPECT_EQ(S().CellAt(row, sphere->col + 1).fg, TrueColour(15)) << "a keyword stands white\n" << S().Dump();
  EXPECT_TRUE(S().CellAt(row, sphere->col + 1).bold) << "and bold";
  auto comment = S().Find("// the tracer stops here");
  ASSERT_TRUE(comment);
  EXPECT_EQ(S().CellAt(comment->row, comment->col + 3).fg, TrueColour(11)) << "a comment is light cyan\n"
                                                                            << S().Dump();
  S().Keys("Up Up Right Right Right Right Right Right Right");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return t.CellAt(row, brace).bg == TrueColour(4); })) << S().Dump();
  EXPECT_EQ(S().CellAt(row, brace).fg, TrueColour(15));
  EXPECT_EQ(S().CursorPos(), (term::Pos{row, brace})) << "the caret before the brace";
  S().Keys("End");
  S().Type(" }");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) {
    return t.Find("│sphere { 0, 1 pigment { rgb 1 } }") && t.CellAt(row, brace).bg == TrueColour(3) &&
           t.CellAt(row, sphere->col + 33).bg == TrueColour(3);
  })) << S().Dump();
  S().Keys("C-]");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return t.CursorPos() == term::Pos{row, brace + 1}; }))
      << "Ctrl+] puts the caret after the brace's mate\n" << S().Dump();
  S().Keys("F1");
  ASSERT_TRUE(S().WaitForText("Ctrl+]                 to the matching bracket")) << S().Dump();
}

// The road a person takes to fix an error: the box's OK (Enter, its default)
// opens the file at the error's line, the fix is saved, and the panel comes
// back with the work list as it was, so the next TRACE runs the same scenes.
TEST_F(TraceTerminal, FixingAnErrorFromTheFailureBoxKeepsTheWorkList) {
  struct Case { const char* what; const char* scene; const char* include; const char* question; const char* fix; };
  const Case cases[] = {
      {"an error in an include file of the image directory",
       "#version 3.7;\n#include \"broken.inc\"\nsphere { 0, 1 pigment { Cold } }\n",
       "#declare Warm = rgb 1;\n#declare Cold = ;\n", "Open broken.inc at line 2 in the editor?", "End Left"},
      {"an error in the second scene",
       "#version 3.7;\nsphere { 0, 1\n  pigment { color rgb 1 }\nplane { y, 0 }\n", "",
       "Open broken.pov at line 4 in the editor?", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("scenes/broken.pov", c.scene);
    dir.Write("scenes/broken.inc", c.include);
    unlink((dir.path() + "/run/ORVALENT.LOG").c_str());
    Start(false);
    ChooseWorkFiles({0, 2});  // ball.pov, broken.inc, broken.pov, ...
    ChooseItem(kResArrow, 0);
    Click(kTrace);
    ASSERT_TRUE(S().WaitForText("The ray tracer failed on broken.pov (exit status 1).")) << S().Dump();
    S().Keys("Enter");
    ASSERT_TRUE(S().WaitForText(c.question)) << S().Dump();
    S().Keys("Enter");
    ASSERT_TRUE(S().WaitForText("SAVE FILE")) << S().Dump();
    if (*c.fix) {
      S().Keys(c.fix);
      S().Type(" rgb 0");  // "#declare Cold = rgb 0;"
    } else {
      S().Type("} ");  // closes the sphere before the plane
    }
    auto save = S().Find("SAVE FILE");
    Click(*save);
    auto back = S().Find("Return to Control");
    ASSERT_TRUE(back) << S().Dump();
    Click(*back);
    ASSERT_TRUE(WaitForPanel()) << S().Dump();
    EXPECT_TRUE(S().Find("│ball.pov")) << "the first work file is still the first\n" << S().Dump();
    EXPECT_FALSE(S().Find("broken.inc")) << S().Dump();

    // The same two scenes again, and now both render.
    ChooseItem(kResArrow, 0);
    Click(kTrace);
    ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 2 "; }))
        << S().Dump();
    EXPECT_FALSE(S().Find("WARNING")) << S().Dump();
    std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
    EXPECT_NE(log.find("Run 1 of 2\r\nCommand line: povray -iball.pov -oball "), std::string::npos) << log;
    EXPECT_NE(log.find("Run 2 of 2\r\nCommand line: povray -ibroken.pov -obroken "), std::string::npos) << log;
    EXPECT_EQ(log.find("Ended: exit status 1"), std::string::npos) << log;
    Click(kExit);
    ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << S().Dump();
  }
}

// The lines of ORVALENT.LOG that say what was run.
std::vector<std::string> LoggedCommands(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Command line: ", 0) == 0 || line.rfind("Started: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The error road at a resolution of the user's over a settings file of
// another: after the fix and Return to Control the panel shows what the
// failed TRACE ran with, and the next TRACE logs the same command lines.
TEST_F(TraceTerminal, AfterTheFailureBoxsEditorTheNextTraceRunsTheSameCommandLines) {
  dir.Write("scenes/broken.pov",
            "#version 3.7;\ncamera { location <0, 2, -5> look_at 0 }\n"
            "light_source { <2, 4, -3> color rgb 1 }\nsphere { 0, 1\n  pigment { color rgb 1 }\nplane { y, 0 }\n");
  dir.Write("run/ORVALENT.CFG", "-1,-1,2,0,0,0,0,0,0,0,0,0\r\n");  // +w320 +h200, Targa
  Start(false);
  ASSERT_TRUE(WaitForCells(12, 29, "+w320 +h200")) << S().Dump();
  ChooseWorkFiles({1});  // ball.pov, broken.pov, ...
  ChooseItem(kResArrow, 1);  // +w160 +h120
  Click(kBuffer);
  for (int k = 0; k < 3; ++k) Click(kAaRight);
  Click(kStartEnd);
  Click(kStartLine);
  S().Type("1");
  Click(kEndLine);
  S().Type("100");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    return t.Find("│100") && t.Find(" .3") && t.Find("[X] Set Start/End Lines") && t.Find("+w160 +h120");
  })) << S().Dump();
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on broken.pov (exit status 1).")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("Open broken.pov at line 6 in the editor?")) << S().Dump();
  const std::vector<std::string> failed = LoggedCommands(ReadFile(dir.path() + "/run/ORVALENT.LOG"));
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0], "Command line: povray -ibroken.pov -obroken.tga -dCC +ft +w160 +h120 +q0 +a.3  +b30  +s1  +e100 ");
  S().Keys("Enter");  // OK
  ASSERT_TRUE(S().WaitForText("SAVE FILE")) << S().Dump();
  S().Type("} ");  // closes the sphere before the plane
  ASSERT_TRUE(S().WaitForText("} plane { y, 0 }")) << S().Dump();
  Click(*S().Find("SAVE FILE"));
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession&) {
    return ReadFile(dir.path() + "/scenes/broken.pov").find("} plane") != std::string::npos;
  })) << S().Dump();
  Click(*S().Find("Return to Control"));
  ASSERT_TRUE(WaitForPanel()) << S().Dump();
  EXPECT_EQ(Counter(), " 0 ");
  EXPECT_TRUE(WaitForCells(12, 29, "+w160 +h120")) << S().Dump();
  EXPECT_TRUE(S().Find("[X] Save Buffer On")) << S().Dump();
  EXPECT_TRUE(S().Find("│broken.pov")) << S().Dump();

  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  EXPECT_FALSE(S().Find("WARNING")) << S().Dump();
  std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
  EXPECT_EQ(LoggedCommands(log), failed) << log;
  EXPECT_NE(log.find("Ended: exit status 0"), std::string::npos) << log;
  ExpectTga(dir.path() + "/run/broken.tga", 160, 120);
  Click(kExit);
  EXPECT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); }));
}

// The time logged for a run is the tracer's own: neither the user's time at
// the prompt after a failure nor the time the job was stopped counts.
// The bounds are taken from the test's own clock, so that a loaded machine,
// which slows the run and the test alike, does not make the 3 s look like
// the tracer's.
TEST_F(TraceTerminal, ALoggedRunTimeLeavesOutThePromptAndTheTimeStopped) {
  auto loggedSeconds = [&](const std::string& ending) {
    std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
    size_t at = log.find(ending + ", after ");
    EXPECT_NE(at, std::string::npos) << log;
    return at == std::string::npos ? -1.0 : std::atof(log.c_str() + at + ending.size() + 8);
  };
  auto secondsSince = [](std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  Start(true, "FAKE_POVRAY_DO=fail");
  ChooseWorkFiles({0});
  auto clicked = std::chrono::steady_clock::now();
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on ball.pov (exit status 3).")) << S().Dump();
  sleep(3);
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("WARNING")) << S().Dump();
  double wall = secondsSince(clicked);
  double seconds = loggedSeconds("Ended: exit status 3");
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, wall - 2.5) << "the 3 s at the prompt are not the tracer's; the batch took " << wall << " s";
  S().Keys("Escape");

  StartInShell("FAKE_POVRAY_DO=wait");
  ChooseWorkFiles({0});
  clicked = std::chrono::steady_clock::now();
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("fake povray is tracing")) << S().Dump();
  SuspendAndResume(3);
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  wall = secondsSince(clicked);
  seconds = loggedSeconds("Ended: exit status 0");
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, wall - 2.5) << "the 3 s stopped are not the tracer's; the batch took " << wall << " s";
  std::string head = ReadFile(dir.path() + "/run/ORVALENT.LOG").substr(0, 45);
  EXPECT_TRUE(std::regex_match(head, std::regex("Batch started: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\r\n\r\n.")))
      << head;
  Click(kExit);
}

TEST_F(TraceTerminal, F2AfterAGoodRenderShowsTheTracersStatistics) {
  Start(false);
  ChooseWorkFiles({0});
  ChooseItem(kResArrow, 0);
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  S().Keys("F2");
  ASSERT_TRUE(S().WaitForText("═ Last run ═")) << S().Dump();
  EXPECT_TRUE(S().WaitForText("POV-Ray finished")) << S().Dump();
  EXPECT_TRUE(S().Find("Trace Time:")) << S().Dump();
  EXPECT_TRUE(S().Find("Ended: exit status 0, after")) << S().Dump();
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return !t.Find("═ Last run ═"); })) << S().Dump();
  EXPECT_TRUE(IsPanel(S()));
}

TEST_F(TraceTerminal, CtrlCStopsALongRenderThroughItsTerminalAndTheBatchGoesOn) {
  dir.Write("scenes/a-long.pov",
            "#declare I = 0;\n#while (I < 1000000000)\n  #declare I = I + 1;\n#end\nsphere { 0, 1 }\n");
  Start(false);
  ChooseWorkFiles({0, 1});  // a-long.pov, then ball.pov
  ChooseItem(kResArrow, 0);
  ChooseItem(kForArrow, 0);
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("[Parsing...]")) << S().Dump();
  usleep(300 * 1000);
  S().Keys("C-c");
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on a-long.pov (exit status 2)")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on:")) << S().Dump();
  EXPECT_FALSE(S().Find("ball.pov (")) << "the next scene rendered\n" << S().Dump();
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 2 "; }))
      << S().Dump();
  ExpectTga(dir.path() + "/run/ball.tga", 80, 60);
}

// Slow enough at 320x200 for the progress row to be seen several times.
const char* const kSlowScene =
    "#version 3.7;\nglobal_settings { assumed_gamma 1 }\n"
    "camera { location <0, 2, -5> look_at <0, 1, 0> }\n"
    "light_source { <2, 4, -3> color rgb 1 area_light <1, 0, 0>, <0, 0, 1>, 40, 40 }\n"
    "#declare I = 0;\n#while (I < 60)\n"
    "  sphere { <mod(I, 10) - 5, 1 + div(I, 10) * 0.3, 2>, 0.4 pigment { rgb <1, 0.4, 0.1> } }\n"
    "  #declare I = I + 1;\n#end\n"
    "plane { y, 0 pigment { checker rgb 1 rgb <0, 0, 1> } }\n";

TEST_F(TraceTerminal, TheBottomRowShowsTheSceneAndItsGrowingPercentWhileItRenders) {
  dir.Write("scenes/slow.pov", kSlowScene);
  Start(false);
  ChooseWorkFiles({3, 0});  // slow.pov, then ball.pov
  ChooseItem(kResArrow, 2);  // +w320 +h200
  for (int i = 0; i < 9; ++i) Click(kQualRight);  // area lights only from quality 9 on
  ASSERT_TRUE(S().WaitForText("│ 9")) << S().Dump();
  Click(kTrace);
  const std::regex row("Scene 1 of 2: slow\\.pov  render ([0-9]+)%  0:[0-9][0-9](, about [0-9]+:[0-9][0-9] left)?");
  auto percent = [&](const term::TmuxSession& t) {
    std::smatch m;
    std::string bottom = t.Screen()[24];
    return std::regex_match(bottom, m, row) ? std::stoi(m[1]) : -1;
  };
  int first = -1;
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return (first = percent(t)) >= 0 && first < 90; }))
      << S().Dump();
  EXPECT_TRUE(S().Find("Rendered ")) << "the tracer's own progress above the row\n" << S().Dump();
  for (int r = 0; r < 24; ++r) EXPECT_EQ(S().Screen()[static_cast<size_t>(r)].find("Scene 1 of 2"), std::string::npos);
  EXPECT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return percent(t) > first; }))
      << "the percentage grows\n" << S().Dump();
  // The real render takes about 15 s alone and far longer on a loaded
  // machine: these are bounds on a hang, not on its speed.
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Screen()[24].rfind("Scene 2 of 2: ball.pov", 0) == 0; },
                          120000))
      << S().Dump();
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 2 "; }, 120000))
      << S().Dump();
}

// Ctrl-Z for 15 s at the shell, then fg: the row's clock goes on from where
// it stood. Its clock is the run's time that the log gives, which the 15 s
// at the shell are not part of, so no row shows more than the logged time;
// bounds that hold however slowly a loaded machine renders.
TEST_F(TraceTerminal, TheBottomRowsClockLeavesOutTheTimeTheRunWasStopped) {
  constexpr int kStopped = 15;
  dir.Write("scenes/slow.pov", kSlowScene);
  StartFromShell(dir.path() + "/run", "orvalent.pid", "");  // the real povray, in a shell with job control
  ASSERT_TRUE(WaitForPanel()) << S().Dump();
  ChooseWorkFiles({3});  // slow.pov
  ChooseItem(kResArrow, 2);  // +w320 +h200
  for (int i = 0; i < 9; ++i) Click(kQualRight);  // area lights only from quality 9 on
  ASSERT_TRUE(S().WaitForText("│ 9")) << S().Dump();
  const auto traced = std::chrono::steady_clock::now();
  Click(kTrace);
  const std::regex row("Scene 1 of 1: slow\\.pov  render [0-9]+%  ([0-9]+):([0-9][0-9]).*");
  std::vector<int> clocks;  // each clock read, in order
  auto clock = [&](const term::TmuxSession& t) {
    std::smatch m;
    std::string bottom = t.Screen()[24];
    if (!std::regex_match(bottom, m, row)) return -1;
    clocks.push_back(std::stoi(m[1]) * 60 + std::stoi(m[2]));
    return clocks.back();
  };
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return clock(t) >= 1; })) << S().Dump();
  const size_t beforeStop = clocks.size();
  SuspendAndResume(kStopped);
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return clock(t) >= 0; })) << S().Dump();
  ASSERT_TRUE(S().WaitFor(
      [&](const term::TmuxSession& t) {
        clock(t);
        return IsPanel(t) && Counter() == " 1 ";
      },
      120000))
      << S().Dump();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - traced).count();
  std::smatch m;
  const std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
  ASSERT_TRUE(std::regex_search(log, m, std::regex("Ended: exit status 0, after ([0-9]+\\.[0-9][0-9]) s"))) << log;
  const double logged = std::stod(m[1]);
  EXPECT_LE(logged, wall - kStopped + 0.01) << "the run's time leaves the stop out";
  ASSERT_GT(clocks.size(), beforeStop);
  EXPECT_GE(clocks[beforeStop], clocks[beforeStop - 1]) << "the clock goes on from where it stood";
  for (size_t k = 1; k < clocks.size(); ++k) EXPECT_GE(clocks[k], clocks[k - 1]) << "read " << k;
  // A row shows its second rounded: at most half a second past the run's time.
  EXPECT_LE(clocks.back(), logged + 0.51) << "the 15 s at the shell were counted\n" << S().Dump();
}

// povray 3.7 counts a radiosity pretrace as rendered pixels and then the
// render's pixels again from 0: the row names each pass instead of falling.
TEST_F(TraceTerminal, TheBottomRowNamesTheRadiosityPretraceThenTheRender) {
  dir.Write("scenes/radiant.pov",
            "#version 3.7;\n"
            "global_settings { assumed_gamma 1 radiosity { pretrace_start 0.08 pretrace_end 0.005 count 800 "
            "nearest_count 10 error_bound 0.3 recursion_limit 2 } }\n"
            "camera { location <0, 2, -5> look_at 0 }\nlight_source { <3, 5, -3> color rgb 1 }\n"
            "#declare I = 0;\n#while (I < 30)\n"
            "  sphere { <mod(I, 6) - 2.5, div(I, 6) * 0.6 - 0.5, 1>, 0.3 pigment { rgb <1, 0.5, 0.2> } }\n"
            "  #declare I = I + 1;\n#end\n"
            "plane { y, -1 pigment { checker rgb 1 rgb 0.2 } }\n");
  Start(false);
  ChooseWorkFiles({3});  // radiant.pov
  ChooseItem(kResArrow, 2);  // +w320 +h200
  for (int i = 0; i < 9; ++i) Click(kQualRight);  // radiosity only from quality 9 on
  ASSERT_TRUE(S().WaitForText("│ 9")) << S().Dump();
  Click(kTrace);
  const std::regex row("Scene 1 of 1: radiant\\.pov  (radiosity pretrace|render) ([0-9]+)%  [0-9:]+.*");
  auto shown = [&](const term::TmuxSession& t, const char* pass) {
    std::smatch m;
    std::string bottom = t.Screen()[24];
    return std::regex_match(bottom, m, row) && m[1] == pass ? std::stoi(m[2]) : -1;
  };
  int pretrace = -1;
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return (pretrace = shown(t, "radiosity pretrace")) >= 0; }))
      << S().Dump();
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return shown(t, "radiosity pretrace") > pretrace; }))
      << "the pretrace's percent grows\n" << S().Dump();
  // Bounds on a hang, not on its speed: the pretrace takes seconds alone.
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return shown(t, "render") >= 0; }, 120000)) << S().Dump();
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }, 120000))
      << S().Dump();
}

TEST_F(TraceTerminal, EscAtThePromptStopsTheRestOfTheBatch) {
  dir.Write("scenes/c.pov", "sphere { 0, 1 }\n");
  Start(true, "FAKE_POVRAY_DO=fail");
  ChooseWorkFiles({0, 1, 2});  // ball.pov, c.pov, glass scene.pov
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on ball.pov (exit status 3).")) << S().Dump();
  EXPECT_TRUE(S().Find("Press Enter to go on with the batch, Esc to stop it.")) << S().Dump();
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitForText("WARNING")) << S().Dump();
  EXPECT_TRUE(S().Find("Esc stopped the batch after ball.pov; not started: c.pov, glass scene.pov."))
      << S().Dump();
  EXPECT_EQ(Recorded().size(), 1u) << "one run only";
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && !t.Find("WARNING"); }))
      << S().Dump();
  EXPECT_EQ(Counter(), " 1 ");
  // The next batch starts on a cleared screen, without the old prompt.
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on ball.pov (exit status 3).")) << S().Dump();
  EXPECT_EQ(S().Find("povray -iball.pov")->row, 0) << S().Dump();
  EXPECT_FALSE(S().Find("Esc stopped")) << S().Dump();
}

TEST_F(TraceTerminal, AHostileSceneNameEchoedByTheRealTracerChangesNeitherTitleNorClipboard) {
  const std::string name = "esc\x1b]0;PWNTITLE\x07\x1b]52;c;cHduZWQ=\x07.pov";
  dir.Write("scenes/" + name, "sphere { 0, 1 }\n");
  Start(false);
  const std::string title = S().Title();
  const std::string raw = dir.path() + "/raw.out";
  S().RecordOutput(raw);
  ChooseWorkFiles({1});  // ball.pov, then the hostile name
  Click(kTrace);
  // povray takes no option "Click Arrow": it echoes its whole command line.
  ASSERT_TRUE(S().WaitForText("Problem with option setting")) << S().Dump();
  ASSERT_TRUE(S().WaitForText("Press Enter to return to the panel.")) << S().Dump();
  EXPECT_EQ(S().Title(), title);
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("The ray tracer failed on:")) << S().Dump();
  std::string out = ReadFile(raw);
  EXPECT_NE(out.find("PWNTITLE"), std::string::npos) << "the tracer echoed the name";
  EXPECT_EQ(out.find("\x1b]52"), std::string::npos);
  EXPECT_EQ(out.find("\x1b]0;"), std::string::npos);
  EXPECT_EQ(S().Title(), title);
  // The log holds the name's text, no sequence of it.
  std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
  EXPECT_NE(log.find("PWNTITLE"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
  EXPECT_EQ(log.find('\x07'), std::string::npos) << log;
}

TEST_F(TraceTerminal, DisplayTraceThroughTheRelayLooksAsPovrayDrewItAndLeavesNoModeOn) {
  Start(false);
  ChooseWorkFiles({0});
  ChooseItem(kResArrow, 0);
  ChooseItem(kForArrow, 0);
  Click({4, 53});  // Display Trace
  Click({6, 53});  // Prompt prior exit: the image stays until a key
  const std::string viaPanel = dir.path() + "/panel.out";
  S().RecordOutput(viaPanel);
  Click(kTrace);
  // povray draws the image on the alternate screen and waits: nothing of
  // the panel is left.
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    return t.AlternateScreenOn() && t.Find("[Paused]") && !t.Find("ORVALENT");
  })) << S().Dump();
  // Its terminal has all 25 rows, none kept for the progress row.
  EXPECT_NE(ReadFile(viaPanel).find("\x1b[1;25r"), std::string::npos);
  // Its bytes as povray writes them to a terminal, and what the relay lets
  // through of them, shown by two terminals alike: the same screen, cell by cell.
  const std::string raw = dir.path() + "/display.raw";
  {
    // povray starts only once its bytes are recorded: a loaded machine may
    // run it before the recording would begin.
    const std::string go = dir.path() + "/recording";
    term::TmuxSession direct("while [ ! -e '" + go + "' ]; do sleep 0.02; done; exec povray -iball.pov -oball2.tga +d "
                             "+ft +w80 +h60 +q0 +a00.0 +p +L'" + dir.path() + "/incl' +L'" + dir.path() + "/scenes'",
                             dir.path() + "/run");
    direct.RecordOutput(raw);
    dir.Write("recording", "");
    // The recording is written apart from the screen: it is whole once it holds the pause too.
    ASSERT_TRUE(direct.WaitFor([&](const term::TmuxSession& t) {
      return t.Find("[Paused]") && ReadFile(raw).find("[Paused]") != std::string::npos;
    })) << direct.Dump();
  }
  std::string bytes = ReadFile(raw);
  ASSERT_NE(bytes.find("\x1b]0;"), std::string::npos) << "povray sets a title";
  plat::RelayFilter filter;
  dir.Write("display.passed", filter.Pass(bytes));
  term::TmuxSession asWritten("cat display.raw; exec sleep 30", dir.path()),
      passed("cat display.passed; exec sleep 30", dir.path());
  ASSERT_TRUE(asWritten.WaitForText("[Paused]") && passed.WaitForText("[Paused]"));
  passed.WaitFor([&](const term::TmuxSession& t) { return t.Screen() == asWritten.Screen(); });
  EXPECT_EQ(passed.Screen(), asWritten.Screen());
  auto want = asWritten.Cells(), got = passed.Cells();
  for (size_t r = 0; r < want.size(); ++r)
    for (size_t c = 0; c < want[r].size(); ++c) {
      EXPECT_EQ(got[r][c].fg, want[r][c].fg) << r << "," << c;
      EXPECT_EQ(got[r][c].bg, want[r][c].bg) << r << "," << c;
      EXPECT_EQ(got[r][c].bold, want[r][c].bold) << r << "," << c;
    }
  EXPECT_EQ(asWritten.Title(), "caca for ncurses");
  EXPECT_NE(passed.Title(), "caca for ncurses");
  EXPECT_EQ(passed.AlternateScreenOn(), asWritten.AlternateScreenOn());
  EXPECT_EQ(passed.CursorVisible(), asWritten.CursorVisible());
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
      << S().Dump();
  Click(kExit);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << S().Dump();
  EXPECT_FALSE(S().AlternateScreenOn());
  EXPECT_TRUE(S().CursorVisible());
  EXPECT_FALSE(S().MouseReportsOn());
  // The log of that run is text: cat leaves the terminal as it was.
  std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
  EXPECT_NE(log.find("POV-Ray finished"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
  term::TmuxSession cat("cat ORVALENT.LOG; echo CAT-DONE; exec sleep 30", dir.path() + "/run");
  ASSERT_TRUE(cat.WaitForText("CAT-DONE")) << cat.Dump();
  std::string title = cat.Title();
  EXPECT_FALSE(cat.AlternateScreenOn());
  EXPECT_TRUE(cat.CursorVisible());
  EXPECT_FALSE(cat.MouseReportsOn());
  EXPECT_EQ(title.find("caca"), std::string::npos) << title;
}

// A title that never ends and a byte 0x9D (OSC as an 8-bit C1 control)
// take none of the tracer's lines after them, on the screen or in the log.
TEST_F(TraceTerminal, AStringSequenceThatNeverEndsAndAStrayC1ByteLoseNoLineOfTheLog) {
  std::string say = "before\\n\\033]0;never ended\\n", lines;
  for (int i = 1; i <= 53; ++i) {
    say += "line " + std::to_string(i) + "\\n";
    lines += "line " + std::to_string(i) + "\r\n";
  }
  say += "a stray \\0235 byte\\n";
  Start(true, "FAKE_POVRAY_SAY='" + say + "'");
  const std::string raw = dir.path() + "/raw.out";
  S().RecordOutput(raw);
  ChooseWorkFiles({0});
  Click(kTrace);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return IsPanel(t) && t.Find("Trace 1 Complete."); }))
      << S().Dump();
  std::string shown = ReadFile(raw);
  EXPECT_NE(shown.find("line 53\r\na stray \xEF\xBF\xBD byte"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("never ended"), std::string::npos) << shown;
  std::string log = ReadFile(dir.path() + "/run/ORVALENT.LOG");
  EXPECT_NE(log.find("Output:\r\nbefore\r\n[an unterminated terminal sequence of 15 bytes was left out]\r\n" + lines +
                     "a stray \xEF\xBF\xBD byte\r\nEnded: exit status 0"),
            std::string::npos)
      << log;
  S().Keys("F2");
  ASSERT_TRUE(S().WaitForText("a stray \xEF\xBF\xBD byte")) << S().Dump();
  EXPECT_TRUE(S().Find("line 53")) << S().Dump();
  S().Keys("Escape");
  EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
}

// Under valgrind, a run of the fake tracer, the Last run view and Exit:
// nothing lost, not even possibly, no error, and no descriptor open at
// exit but the standard three and valgrind's own report.
TEST_F(TraceTerminal, UnderValgrindARunAndExitLoseNoMemoryAndLeaveNoDescriptorOpen) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "valgrind cannot run a program built with AddressSanitizer";
#endif
  if (std::system("command -v valgrind >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "valgrind is not installed (scripts/setup-tests installs it)";
  const std::string report = dir.path() + "/valgrind.txt";
  session_ = std::make_unique<term::TmuxSession>(
      PathTo(true) + "exec valgrind --leak-check=full --show-possibly-lost=yes --track-fds=yes --log-file='" +
          report + "' '" + ORVALENT_BINARY + "'",
      dir.path() + "/run");
  ASSERT_TRUE(S().WaitFor(IsPanel, 120000)) << S().Dump();
  ChooseWorkFiles({0});
  Click(kTrace);
  // The run's end as one screen shows it: the panel is slow under valgrind.
  ASSERT_TRUE(
      S().WaitFor([](const term::TmuxSession& t) { return IsPanel(t) && t.Find("Trace 1 Complete."); }, 120000))
      << S().Dump();
  S().Keys("F2");
  ASSERT_TRUE(S().WaitForText("Ended: exit status 0")) << S().Dump();
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return IsPanel(t) && !t.Find("Last run ═"); }))
      << S().Dump();
  Click(kExit);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); }, 120000)) << S().Dump();
  const std::string text = ReadFile(report);
  ASSERT_NE(text.find("ERROR SUMMARY:"), std::string::npos) << text;
  EXPECT_NE(text.find("ERROR SUMMARY: 0 errors"), std::string::npos) << text;
  EXPECT_FALSE(std::regex_search(text, std::regex("(definitely|indirectly|possibly) lost: [1-9]"))) << text;
  const std::regex open("Open [^\\n]*?(\\d+):[ ]*([^\\n]*)");
  for (std::sregex_iterator m(text.begin(), text.end(), open), end; m != end; ++m)
    if (std::stoi((*m)[1]) > 2) {
      EXPECT_EQ((*m)[2].str(), report) << text;
    }
}

TEST_F(TraceTerminal, F2OnALongLogOpensAtItsEndAndCtrlHomeReachesItsStart) {
  std::string log = "Run 1 of 1\r\nCommand line: povray -iFIRST.POV\r\n";
  for (int i = 0; log.size() < 200 * 1024; ++i) log += "Rendered " + std::to_string(i) + " of 64000 pixels\r\n";
  log += "Ended: exit status 0, after 9.00 s\r\n";
  dir.Write("run/ORVALENT.LOG", log);
  Start(true);
  S().Keys("F2");
  ASSERT_TRUE(S().WaitForText("ORVALENT.LOG: its end; Ctrl+Home shows all of it.")) << S().Dump();
  EXPECT_TRUE(S().Find("Ended: exit status 0, after 9.00 s")) << S().Dump();
  S().Keys("C-Home");
  ASSERT_TRUE(S().WaitForText("Command line: povray -iFIRST.POV")) << S().Dump();
  EXPECT_TRUE(S().Find("Run 1 of 1")) << S().Dump();
  EXPECT_FALSE(S().Find("Ctrl+Home shows")) << S().Dump();
  S().Keys("C-End");
  EXPECT_TRUE(S().WaitForText("Ended: exit status 0, after 9.00 s")) << S().Dump();
  S().Keys("Escape");
  EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
}

TEST_F(TraceTerminal, TheTracersTerminalIsARowShorterAndFollowsAResizeUnderTheProgressRow) {
  Start(true, "FAKE_POVRAY_DO=size");
  ChooseWorkFiles({0});
  Click(kTrace);
  ASSERT_TRUE(S().WaitForText("size: 24 80")) << S().Dump();
  const std::regex row("Scene 1 of 1: ball\\.pov  0:[0-9][0-9]");
  auto rowAt = [&](int r) {
    return [&, r](const term::TmuxSession& t) { return std::regex_match(t.Screen()[static_cast<size_t>(r)], row); };
  };
  EXPECT_TRUE(S().WaitFor(rowAt(24))) << S().Dump();
  S().Resize(100, 30);
  EXPECT_TRUE(S().WaitFor(rowAt(29))) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitForText("size: 29 100")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; })) << S().Dump();
}

// Every way out of the panel during a run gives the shell its terminal as it
// had it: the tracer's modes off, no alternate screen, the cursor shown, the
// scroll region whole and no progress row pinned under it.
class WayOutTerminal : public TraceTerminal {
 protected:
  enum class Tracer { Slow, DisplayTrace, Modes, Counting };
  // As a fresh pane of 25 rows has them, and the shell before the panel.
  static constexpr const char* kShellModes = "0 1 0 1 0 0 24";

  // The panel started from an interactive shell, a run of the tracer begun
  // and its terminal set up: the progress row drawn, povray's picture on
  // the alternate screen, or the fake tracer's modes set.
  void StartARun(Tracer tracer) {
    // Slow to render at any size, so that the run is still going whatever is done to it.
    dir.Write("scenes/slow.pov",
              "#version 3.7;\nglobal_settings { assumed_gamma 1 }\n"
              "camera { location <0, 0, -4> look_at 0 }\nlight_source { <2, 4, -3> color rgb 1 }\n"
              "isosurface { function { x*x + y*y + z*z - 1 + 0.2 * sin(30*x) * sin(30*y) * sin(30*z) }\n"
              "  max_gradient 200000 accuracy 0.0000001 contained_by { box { -2, 2 } } pigment { rgb 1 } }\n");
    std::string env = tracer == Tracer::Modes
                          ? PathTo(true) + "FAKE_POVRAY_DO=wait FAKE_POVRAY_SAY='\\033[4h\\033[?7l\\033[?6h\\033[3;10r"
                                           "\\033[?1049h\\033[?25l' "
                          : tracer == Tracer::Counting ? PathTo(true) + "FAKE_POVRAY_DO=count "
                                                       : "";
    StartFromShell(dir.path() + "/run", "orvalent.pid", env);
    ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
    ChooseWorkFiles({3});  // slow.pov
    ChooseItem(kResArrow, 0);
    if (tracer == Tracer::DisplayTrace) Click({4, 53});
    Click(kTrace);
    std::function<bool(const term::TmuxSession&)> runsSetUp;
    switch (tracer) {
      case Tracer::Slow:
        runsSetUp = [](const term::TmuxSession& t) {
          return t.Screen()[24].rfind("Scene 1 of 1: slow.pov", 0) == 0 && t.TerminalModes() == "0 1 0 1 0 0 23";
        };
        break;
      case Tracer::DisplayTrace:
        runsSetUp = [](const term::TmuxSession& t) { return t.AlternateScreenOn() && !t.Find("ORVALENT"); };
        break;
      case Tracer::Modes:
        runsSetUp = [](const term::TmuxSession& t) {
          return t.Find("fake povray is tracing") && t.TerminalModes() == "1 0 1 0 1 2 9";
        };
        break;
      case Tracer::Counting:
        runsSetUp = [](const term::TmuxSession& t) {
          return t.Find("Rendered 512 of 4800 pixels (10%)") && t.Screen()[24].rfind("Scene 1 of 1: slow.pov", 0) == 0;
        };
        break;
    }
    ASSERT_TRUE(S().WaitFor(runsSetUp, 60000)) << S().Dump();
  }
  // At the shell's prompt: its modes as before the panel, and what a
  // command writes scrolls the whole screen, nothing pinned below it.
  void ExpectTheShellsTerminal(const std::string& what) {
    auto atPrompt = [](const term::TmuxSession& t) {
      return t.Screen()[static_cast<size_t>(t.CursorPos().row)].rfind("$", 0) == 0 && t.CursorPos().col == 2;
    };
    ASSERT_TRUE(S().WaitFor(atPrompt, 20000)) << what << "\n" << S().Dump();
    EXPECT_EQ(S().TerminalModes(), kShellModes) << what;
    EXPECT_FALSE(S().MouseReportsOn()) << what;
    S().Type("seq 1 40\r");
    EXPECT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
      return t.Screen()[23] == "40" && t.Screen()[24].rfind("$", 0) == 0 && t.CursorPos().row == 24;
    })) << what << "\n" << S().Dump();
  }
  static const char* Name(Tracer tracer) {
    switch (tracer) {
      case Tracer::Slow: return "povray";
      case Tracer::DisplayTrace: return "povray with Display Trace";
      case Tracer::Modes: return "a tracer that sets modes";
      case Tracer::Counting: return "a tracer that counts pixels";
    }
    return "";
  }
};

TEST_F(WayOutTerminal, EveryEndingSignalDuringARunGivesTheShellItsWholeTerminal) {
  for (Tracer tracer : {Tracer::Slow, Tracer::DisplayTrace, Tracer::Modes})
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
      std::string what = std::string(Name(tracer)) + ", " + sigabbrev_np(sig);
      SCOPED_TRACE(what);
      StartARun(tracer);
      if (HasFatalFailure()) return;
      ASSERT_EQ(kill(PidIn("orvalent.pid"), sig), 0);
      ExpectTheShellsTerminal(what);
    }
}

// povray ends its count of rendered pixels with a CR: the shell's word on
// the ended job goes on a row of its own, not over that count.
TEST_F(WayOutTerminal, TheShellsWordOnASignalLeavesTheTracersLastLineWhole) {
  StartARun(Tracer::Counting);
  if (HasFatalFailure()) return;
  ASSERT_EQ(kill(PidIn("orvalent.pid"), SIGTERM), 0);
  ASSERT_TRUE(S().WaitForText("Terminated")) << S().Dump();
  const std::vector<std::string> screen = S().Screen();
  auto said = std::find_if(screen.begin(), screen.end(),
                           [](const std::string& r) { return r.find("Terminated") != std::string::npos; });
  EXPECT_EQ(*said, "Terminated") << S().Dump();
  ASSERT_NE(said, screen.begin());
  EXPECT_EQ(*(said - 1), "Rendered 512 of 4800 pixels (10%)") << "the count is whole above it\n" << S().Dump();
}

// SIGINT and SIGQUIT sent by kill are the tracer's during a run, as system()
// leaves them; at the panel they end it.
TEST_F(WayOutTerminal, InterruptAndQuitByKillEndThePanelOnlyBetweenRuns) {
  for (int sig : {SIGINT, SIGQUIT}) {
    std::string what = sigabbrev_np(sig);
    SCOPED_TRACE(what);
    StartARun(Tracer::Modes);
    if (HasFatalFailure()) return;
    pid_t panel = PidIn("orvalent.pid");
    ASSERT_EQ(kill(panel, sig), 0);
    usleep(300 * 1000);
    EXPECT_EQ(S().TerminalModes(), "1 0 1 0 1 2 9") << "the run goes on\n" << S().Dump();
    S().Keys("Enter");
    ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) { return IsPanel(t) && Counter() == " 1 "; }))
        << S().Dump();
    ASSERT_EQ(kill(panel, sig), 0);
    ExpectTheShellsTerminal(what);
  }
}

// The shell has its whole terminal while the job is stopped; on fg the run's
// terminal is as it was, its progress row and modes set up again. povray's
// picture makes its terminal raw, where Ctrl-Z is a key of its own, as it is
// in the shell: that job is stopped by a SIGTSTP.
TEST_F(WayOutTerminal, CtrlZDuringARunGivesTheShellItsWholeTerminalUntilFg) {
  for (Tracer tracer : {Tracer::Slow, Tracer::DisplayTrace, Tracer::Modes}) {
    SCOPED_TRACE(Name(tracer));
    StartARun(tracer);
    if (HasFatalFailure()) return;
    std::string during = S().TerminalModes();
    if (tracer == Tracer::DisplayTrace) ASSERT_EQ(kill(PidIn("orvalent.pid"), SIGTSTP), 0);
    else S().Keys("C-z");
    ExpectTheShellsTerminal(std::string(Name(tracer)) + ", stopped");
    S().Type("fg\r");
    ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession& t) {
      return t.TerminalModes() == during &&
             (tracer != Tracer::Slow || t.Screen()[24].rfind("Scene 1 of 1: slow.pov", 0) == 0);
    })) << during << "\n" << S().Dump();
    ASSERT_EQ(kill(PidIn("orvalent.pid"), SIGTERM), 0);
    ExpectTheShellsTerminal(std::string(Name(tracer)) + ", ended after fg");
  }
}

// The release of a quick click on Exit is the panel's, never left for the shell to read.
TEST_F(WayOutTerminal, AQuickClickOnExitLeavesNothingInTheShellsInput) {
  for (int i = 0; i < 3; ++i) {
    StartFromShell(dir.path() + "/run", "orvalent.pid");
    ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
    ASSERT_TRUE(S().ClickInTwoWrites(kExit.row, kExit.col));
    // The shell's prompt, not only the panel gone: what is typed before it
    // is echoed where the prompt would stand.
    ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
      return !t.Find("ORVALENT") && t.Screen()[static_cast<size_t>(t.CursorPos().row)] == "$";
    })) << S().Dump();
    S().Type("echo said-$((20 + 3))\r");
    ASSERT_TRUE(S().WaitForText("said-23")) << S().Dump();
    auto typed = S().Find("echo said-");
    ASSERT_TRUE(typed);
    EXPECT_EQ(S().Screen()[static_cast<size_t>(typed->row)], "$ echo said-$((20 + 3))") << S().Dump();
    EXPECT_EQ(S().TerminalModes(), kShellModes);
  }
}

}  // namespace
