/*
 * Checks the command line shown for a trace, character by character. Each row of one table takes a
 * base set of settings, changes a few of them, and passes them with a work file name through
 * TraceCommandFor and CommandLine. No panel is opened and no tracer is run. Doubled and trailing
 * blanks are part of the expected text, so a change in spacing fails as surely as a wrong option.
 */
#include <gtest/gtest.h>

#include "trace/trace_run.h"

namespace {

using panel::TraceSettings;

// The worked example's settings; each case changes some of them.
TraceSettings Example() {
  TraceSettings s;
  // Only the first character that is not a blank counts in the card, palette and format lists: "1
  // VGA 320x200" and "3 3-3-2 RGB" together give d13.
  s.displayCard = "1 VGA 320x200";
  s.palette = "3 3-3-2 RGB";
  s.fileFormat = "t Targa";
  // The trailing blanks are cut before the resolution goes into the line.
  s.resolution = "+w320 +h200   ";
  s.quality = " 9";
  s.antiAlias = " .3";
  s.startLine = "1";
  s.endLine = "100";
  // startEnd decides whether the start and end lines are used at all; without it their values stay
  // out of the command.
  s.displayTrace = s.promptExit = s.saveBuffer = s.startEnd = true;
  return s;
}

// The panel just loaded: every list on "Click Arrow", nothing checked.
TraceSettings Initial() {
  // startLine and endLine stay empty, so turning on startEnd alone gives a bare +s and +e.
  TraceSettings s;
  // "Click Arrow" is taken like any other choice: its C serves as card, palette and format, giving
  // -dCC and +fC, and as a resolution it goes into the line whole.
  s.displayCard = s.palette = s.fileFormat = s.resolution = "Click Arrow";
  s.quality = "0";
  s.antiAlias = "0.0";
  return s;
}

struct Case {
  const char* what;
  TraceSettings settings;
  const char* workFile;
  const char* line;
};

// Works on its own copy and returns it, so a row can change settings in the middle of the table
// without touching another row.
template <typename F>
TraceSettings With(TraceSettings s, F change) {
  change(s);
  return s;
}

// The output name is the work file less its last four characters, plus an extension for the format
// letters t, d and r in lower case; other letters add none. CHESS.POV gives CHESS.tga, DATA leaves
// just .tga, and a name shorter than four is kept whole. Characters are counted, not bytes: the
// UTF-8 name has five, so one remains. Anti-aliasing turns into -a when its text starts with a
// number equal to 1, so "01" and " 1x" do as well, while "1.01" does not.
TEST(TraceCommandLine, IsBuiltExactlyFromTheSettings) {
  const Case cases[] = {
      {"worked example", Example(), "CHESS.POV",
       "povray -iCHESS.POV -oCHESS.tga +d13 +ft +w320 +h200 +q9  +p +a.3  +b30  +s1  +e100 "},
      {"second work file", Example(), "GLASS.POV",
       "povray -iGLASS.POV -oGLASS.tga +d13 +ft +w320 +h200 +q9  +p +a.3  +b30  +s1  +e100 "},
      {"anti-aliasing at one", With(Example(), [](auto& s) { s.antiAlias = " 1"; }), "CHESS.POV",
       "povray -iCHESS.POV -oCHESS.tga +d13 +ft +w320 +h200 +q9  +p -a  +b30  +s1  +e100 "},
      {"initial panel", Initial(), "SCENE.POV",
       "povray -iSCENE.POV -oSCENE -dCC +fC Click Arrow +q0 +a0.0 "},
      {"every switch", With(Example(), [](auto& s) {
         // Display Trace goes off as Verbose goes on, since the panel refuses the two together.
         // The card and palette stay in the option and only its sign changes, from +d13 to -d13.
         s.displayTrace = false;
         s.verbose = s.earlyExit = s.continueTrace = true;
       }), "A.POV",
       "povray -iA.POV -oA.tga -d13 +ft +w320 +h200 +v +q9  +p  +x +a.3  +c  +b30  +s1  +e100 "},
      {"dump", With(Initial(), [](auto& s) { s.fileFormat = "d Dump"; }), "X.POV",
       "povray -iX.POV -oX.qrt -dCC +fd Click Arrow +q0 +a0.0 "},
      {"raw", With(Initial(), [](auto& s) { s.fileFormat = "r Raw"; }), "X.POV",
       "povray -iX.POV -oX.raw -dCC +fr Click Arrow +q0 +a0.0 "},
      {"typed upper-case letter", With(Initial(), [](auto& s) { s.fileFormat = "T"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fT Click Arrow +q0 +a0.0 "},
      {"empty format", With(Initial(), [](auto& s) { s.fileFormat = ""; }), "X.POV",
       "povray -iX.POV -oX -dCC +f Click Arrow +q0 +a0.0 "},
      {"letters after leading blanks", With(Initial(), [](auto& s) {
         s.displayCard = "  7 Video7";
         s.palette = " G";
         s.fileFormat = "   t";
       }), "X.POV", "povray -iX.POV -oX.tga -d7G +ft Click Arrow +q0 +a0.0 "},
      {"typed resolution", With(Initial(), [](auto& s) { s.resolution = "+w400 +h300  "; }),
       "X.POV", "povray -iX.POV -oX -dCC +fC +w400 +h300 +q0 +a0.0 "},
      {"anti-aliasing 1", With(Initial(), [](auto& s) { s.antiAlias = "1"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 -a "},
      {"anti-aliasing 1.0", With(Initial(), [](auto& s) { s.antiAlias = "1.0"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 -a "},
      {"anti-aliasing 01", With(Initial(), [](auto& s) { s.antiAlias = "01"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 -a "},
      {"anti-aliasing 1 then text", With(Initial(), [](auto& s) { s.antiAlias = " 1x"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 -a "},
      {"anti-aliasing 0", With(Initial(), [](auto& s) { s.antiAlias = " 0"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 +a0 "},
      {"anti-aliasing -1", With(Initial(), [](auto& s) { s.antiAlias = "-1"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 +a-1 "},
      {"anti-aliasing 1.01", With(Initial(), [](auto& s) { s.antiAlias = "1.01"; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 +a1.01 "},
      {"anti-aliasing empty", With(Initial(), [](auto& s) { s.antiAlias = ""; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 +a "},
      {"start and end empty", With(Initial(), [](auto& s) { s.startEnd = true; }), "X.POV",
       "povray -iX.POV -oX -dCC +fC Click Arrow +q0 +a0.0  +s  +e "},
      {"blanks before quality and lines", With(Initial(), [](auto& s) {
         // Blanks before these values are dropped but those after them are kept, which is why +q5
         // and +e7 have an extra blank behind them.
         s.quality = "  5 ";
         s.startEnd = true;
         s.startLine = "  3";
         s.endLine = " 7 ";
       }), "X.POV", "povray -iX.POV -oX -dCC +fC Click Arrow +q5  +a0.0  +s3  +e7  "},
      {"four-character name", With(Example(), [](auto& s) { s.startEnd = false; }), "DATA",
       "povray -iDATA -o.tga +d13 +ft +w320 +h200 +q9  +p +a.3  +b30 "},
      {"name shorter than four", With(Initial(), [](auto& s) { s.fileFormat = "t"; }), "ab",
       "povray -iab -oab.tga -dCC +ft Click Arrow +q0 +a0.0 "},
      {"name of UTF-8 characters", With(Initial(), [](auto& s) { s.fileFormat = "t"; }),
       "sc\xc3\xa8ne", "povray -isc\xc3\xa8ne -os.tga -dCC +ft Click Arrow +q0 +a0.0 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(panel::CommandLine(panel::TraceCommandFor(c.settings, c.workFile)), c.line) << c.what;
}

}  // namespace
