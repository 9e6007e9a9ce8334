/*
 * Feeds FirstTracerError the text a tracer run printed and checks the one message it picks, with
 * the file and line when the text names a place. The choice has ranks: warnings do not count, a
 * notice gives way to a real error, and a line that merely says the run failed gives way to one
 * that says why. Lines the tracer wrapped have to be joined again first, and a carriage return
 * alone ends a progress line. The last test passes a KeptOutput instead of a string, whose head
 * and tail are searched as separate texts once something between them was left out.
 */
#include <gtest/gtest.h>

#include "tracer/tracer_errors.h"

namespace {

// Debian's povray 3.7 as it writes its errors, wrapped at 80 columns.
TEST(TracerErrors, TheFirstErrorLineWithItsFileAndLine) {
  // Comes before most cases to show that its own "cannot open ... No such file or directory" is
  // not picked as the error.
  const std::string banner =
      "povray: cannot open the user configuration file /root/.povray/3.7/povray.conf: No such file or directory\r\n"
      "Persistence of Vision(tm) Ray Tracer Version 3.7.0.10.unofficial\r\n"
      "  Warning Stream to console.......On \r\n"
      "==== [Parsing...] ==========================================================\r\n";
  struct Case { const char* what; std::string output; const char* message; const char* file; long line; };
  // A wrapped line goes on with a blank on the next one, so dropping just the line end turns
  // "found" and " instead" into "found instead". "Possible Parse Error:" contains the mark "Parse
  // Error:", yet the later line without "Possible" wins. An error inside an include file is placed
  // in that file, not in the scene. In the last case a bare \r ends each progress line; otherwise
  // the message would start with "Rendered 10 of 640 pixels".
  const Case cases[] = {
      {"parse error, wrapped",
       banner + "File 'BROKEN.POV' line 5: Parse Error: No matching } in 'sphere', plane found\r\n"
                " instead\r\nFatal error in parser: Cannot parse input.\r\nRender failed\r\n",
       "File 'BROKEN.POV' line 5: Parse Error: No matching } in 'sphere', plane found instead", "BROKEN.POV", 5},
      {"scene found in a library directory",
       banner + "File '/tmp/scenes/BROKEN.POV' line 12: Parse Error: No matching } in 'sphere', plane\r\n"
                " found instead\r\n",
       "File '/tmp/scenes/BROKEN.POV' line 12: Parse Error: No matching } in 'sphere', plane found instead",
       "/tmp/scenes/BROKEN.POV", 12},
      {"missing include file, after the search for it",
       banner + "File 'INC.POV' line 1: Possible Parse Error: Cannot find file 'nosuch.inc', even\r\n"
                " after trying to append file type extension.\r\n"
                "File 'INC.POV' line 1: Parse Error: Cannot open include file nosuch.inc.\r\n",
       "File 'INC.POV' line 1: Parse Error: Cannot open include file nosuch.inc.", "INC.POV", 1},
      {"error inside an include file",
       banner + "File '/usr/share/povray/include/bad.inc' line 1: Parse Error: Expected 'RValue to declare', ;\r\n"
                " found instead\r\n",
       "File '/usr/share/povray/include/bad.inc' line 1: Parse Error: Expected 'RValue to declare', ; found instead",
       "/usr/share/povray/include/bad.inc", 1},
      {"missing scene: no place",
       banner + "Possible Parse Error: Cannot find file 'MISSING.POV', even after trying to\r\n"
                " append file type extension.\r\nParse Error: Cannot open input file.\r\n",
       "Parse Error: Cannot open input file.", "", 0},
      {"#error directive",
       banner + "File 'ERR.POV' line 2: Parse Error: Parse halted by #error directive: boom here\r\n",
       "File 'ERR.POV' line 2: Parse Error: Parse halted by #error directive: boom here", "ERR.POV", 2},
      {"option error",
       "\r\nProblem with option setting\r\npovray -iBROKEN.POV +a.3\r\nFailed to parse command-line option\r\n",
       "Problem with option setting", "", 0},
      {"option error, second form alone", "Failed to parse command-line option\n",
       "Failed to parse command-line option", "", 0},
      {"render-time error after progress lines",
       banner + "Rendered 10 of 640 pixels\rRendered 20 of 640 pixels\r"
                "Fatal error in renderer: Invalid end column or row\r\nRender failed\r\n",
       "Fatal error in renderer: Invalid end column or row", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = plat::FirstTracerError(c.output);
    // Stops here when nothing was found, since the next lines read through e.
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, c.message);
    EXPECT_EQ(e->file, c.file);
    EXPECT_EQ(e->line, c.line);
  }
}

// Real output of povray 3.7, from small scenes: the notices it writes before
// the error that stopped the run give way to that error.
TEST(TracerErrors, NoticesBeforeTheErrorAreNoErrors) {
  // Holds "Possible Parse Error:" and "fatal error" in its text, though the run goes on after it.
  const std::string gammaNote =
      "Possible Parse Error: assumed_gamma not specified in this POV-Ray 3.7 or later\r\n"
      " scene. Future versions of POV-Ray may consider this a fatal error. To avoid\r\n"
      " this warning, explicitly specify 'assumed_gamma 1.0' in the global_settings\r\n"
      " section. See the documentation for more details.\r\n";
  // Stands between the note and the render error, as parsing had ended well before that error
  // came.
  const std::string statistics =
      "----------------------------------------------------------------------------\r\n"
      "Parser Statistics\r\n"
      "----------------------------------------------------------------------------\r\n"
      "Finite Objects:            1\r\n"
      "==== [Rendering...] ========================================================\r\n";
  struct Case { const char* what; std::string output; const char* message; long line; };
  // For the missing image a notice is the answer after all: the fatal line after it, "Cannot open
  // file.", says less, and of the two notices the one nearer to it wins. In the #warning case the
  // mark sits inside the warning's text, so the whole warning has to be passed over. The last two
  // cases are cut inside a word where a line reaches 80 columns; the rest follows with no blank
  // before it, so "at_a" and "ll'" join into "at_all'".
  const Case cases[] = {
      {"a missing image file, after the search for it",
       "File 'PNG.POV' line 2: Possible Parse Error: Cannot find file 'missing.png',\r\n"
       " even after trying to append file type extension.\r\n"
       "File 'PNG.POV' line 2: Possible Parse Error: Cannot find image file.\r\n"
       "Fatal error in parser: Cannot open file.\r\nRender failed\r\n",
       "File 'PNG.POV' line 2: Possible Parse Error: Cannot find image file.", 2},
      {"the gamma note of a 3.7 scene, then a render error",
       gammaNote + statistics + "Fatal error in renderer: Invalid end column or row\r\nRender failed\r\n",
       "Fatal error in renderer: Invalid end column or row", 0},
      {"the gamma warning of a 3.6 scene, then a render error",
       "Parse Warning: assumed_gamma not specified, so gamma_correction is turned off\r\n"
       " for compatibility with this pre POV-Ray 3.7 scene. See the documentation for\r\n"
       " more details.\r\n" + statistics +
       "Fatal error in renderer: Invalid end column or row\r\nRender failed\r\n",
       "Fatal error in renderer: Invalid end column or row", 0},
      {"a #warning whose text holds a mark, then a parse error",
       "File 'WW.POV' line 3: Parse Warning: Fatal error avoided: using the default\r\n"
       " texture\r\n"
       "File 'WW.POV' line 5: Parse Error: No matching } in 'pigment', undeclared\r\n"
       " identifier 'Nothing' found instead\r\n"
       "Fatal error in parser: Cannot parse input.\r\n",
       "File 'WW.POV' line 5: Parse Error: No matching } in 'pigment', undeclared identifier 'Nothing' found "
       "instead", 5},
      {"a file name too long for a line, cut at the 80th column",
       "File '/tmp/orvalent-test-AUatU5/scenes-in-a-directory-whose-name-is-long-enough-\r\n"
       "to-wrap/A.POV' line 2: Parse Error: No matching } in 'sphere', plane found\r\n"
       " instead\r\n",
       "File '/tmp/orvalent-test-AUatU5/scenes-in-a-directory-whose-name-is-long-enough-to-wrap/A.POV' line 2: "
       "Parse Error: No matching } in 'sphere', plane found instead", 2},
      {"a word too long for a line, cut at the 80th column",
       "File 'LONG.POV' line 1: Parse Error: No matching } in 'pigment', undeclared\r\n"
       " identifier 'this_identifier_is_long_and_not_declared_anywhere_in_the_scene_at_a\r\n"
       "ll' found instead\r\n"
       "Fatal error in parser: Cannot parse input.\r\n",
       "File 'LONG.POV' line 1: Parse Error: No matching } in 'pigment', undeclared identifier "
       "'this_identifier_is_long_and_not_declared_anywhere_in_the_scene_at_all' found instead", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = plat::FirstTracerError(c.output);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, c.message);
    EXPECT_EQ(e->line, c.line);
  }
  // Alone, in a run that went on or was stopped, a notice is no error; an
  // error line of exactly 80 bytes does not swallow the message after it.
  EXPECT_FALSE(plat::FirstTracerError(gammaNote + statistics + "Render Statistics\r\n").has_value());
  // The words before the filler take 34 bytes and 46 x fill the line to 80, the length at which a
  // cut word goes on in the next line. What follows here starts like a message of its own, with
  // "Fatal error in" or "File '", and so must not be joined.
  const std::string eighty = "File 'A.POV' line 3: Parse Error: " + std::string(46, 'x');
  ASSERT_EQ(eighty.size(), 80u);
  EXPECT_EQ(plat::FirstTracerError(eighty + "\r\nFatal error in parser: Cannot parse input.\r\n")->message, eighty);
  EXPECT_EQ(plat::FirstTracerError(eighty + "\r\nFile 'A.POV' line 4: Parse Error: next\r\n")->message, eighty);
}

// Real output of povray 3.7 in a terminal, from the banner before the error
// on (the statistics between left out): its errors of the render and of its
// files come before the general lines that only say that it failed.
TEST(TracerErrors, TheRendersErrorsAreFoundBeforeTheGeneralLinesAfterThem) {
  const std::string parsing = "==== [Parsing...] ==========================================================\r\n";
  const std::string rendering = "==== [Rendering...] ========================================================\r\n";
  const std::string statistics = "Parser Statistics\r\nFinite Objects:            1\r\nRender Options\r\n";
  // No place is checked here, as none of these messages names a scene line.
  struct Case { const char* what; std::string output; const char* message; };
  // General lines such as "Fatal error in renderer: Uncategorized error." and "Render failed" lose
  // to the earlier line that gives the cause; the last case shows that "Render failed" still
  // counts when nothing better is there. A message printed twice is returned once. Line ends vary:
  // \r\r\n after progress, and in one case a bare \r with more progress behind it. The blank after
  // "minimum_reuse." is trimmed.
  const Case cases[] = {
      {"a photon map that is not there",
       statistics + rendering +
           "Photon Warning: Starting the load of photon file nothere.ph \r\n"
           "Photon Error: Could not load photon map (nothere.ph)\r\n"
           "Fatal error in renderer: Uncategorized error.\r\nRender failed\r\n\r\n",
       "Photon Error: Could not load photon map (nothere.ph)"},
      {"an output name that is a directory",
       statistics + rendering +
           "Rendered 960 of 1200 pixels (80%)\rRendered 1200 of 1200 pixels (100%)\r\r\n"
           "Cannot open file.\r\nCannot open file.\r\r\nRender Statistics\r\nImage Resolution 40 x 30\r\n"
           "Render Time:\r\nRender failed\r\n\r\n",
       "Cannot open file."},
      {"a directory povray may not write",
       parsing + "Cannot create render state output file.\r\nCannot create render state output file.\r\r\n" +
           statistics + "Parser Time\r\nRender failed\r\n\r\n",
       "Cannot create render state output file."},
      {"a full disk", statistics + rendering + "terminate called after throwing an instance of 'pov_base::Exception'\r\n",
       "terminate called after throwing an instance of 'pov_base::Exception'"},
      {"a full disk that povray outlives",
       statistics + rendering + "Rendered 1024 of 4800 pixels (21%)\rRendered 1536 of 4800 pixels (32%)\r\r\n"
           "Cannot access data in file.\r\nCannot access data in file.\rRendered 4800 of 4800 pixels (100%)\r\r\n"
           "Render failed\r\n\r\n",
       "Cannot access data in file."},
      {"radiosity's settings, with no place and a blank at its end",
       parsing + "Parse Error: Radiosity maximum_reuse must be larger than minimum_reuse. \r\n"
                 "Fatal error in parser: Cannot parse input.\r\nRender failed\r\n\r\n",
       "Parse Error: Radiosity maximum_reuse must be larger than minimum_reuse."},
      {"a general line alone", statistics + rendering + "Render failed\r\n", "Render failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = plat::FirstTracerError(c.output);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, c.message);
  }
  // Only alone on its line is a plain message the error.
  EXPECT_FALSE(plat::FirstTracerError("#debug says: Cannot open file.\r\n").has_value());
}

TEST(TracerErrors, WarningsStatisticsAndLookAlikesAreNoErrors) {
  // "Parse Warning:" and "Parse Time:" begin like the mark "Parse Error:", and "File 'A.POV' line
  // x:" looks like a place; without an error mark none of them counts.
  const char* outputs[] = {
      "",
      "File 'A.POV' line 3: Parse Warning: assumed_gamma not specified, so gamma_correction is turned off\r\n"
      "Render Statistics\r\nImage Resolution 80 x 60\r\n  Parse Time:    0 hours  0 minutes  0 seconds\r\n",
      "File 'A.POV' line x: not an error\r\n",
  };
  for (const char* out : outputs) EXPECT_FALSE(plat::FirstTracerError(out).has_value()) << out;
  // A place that is not one: the message stands without it.
  auto e = plat::FirstTracerError("File 'A.POV' line : Parse Error: odd\n");
  ASSERT_TRUE(e.has_value());
  // A place counts whole or not at all: without digits after "line", the file name is not given
  // either, although it can be read.
  EXPECT_EQ(e->file, "");
  EXPECT_EQ(e->line, 0);
}

TEST(TracerErrors, AKeptOutputIsSearchedWithoutJoiningItsHeadToItsTail) {
  // Whole, the line names its place; with its middle left out, the head's
  // end and the tail's start are no line together.
  plat::KeptOutput whole(19, 18), cut(19, 18);
  whole.Append("File 'A.POV' line 4");
  cut.Append("File 'A.POV' line 4");
  cut.Append(std::string(50, 'y'));
  for (plat::KeptOutput* out : {&whole, &cut}) out->Append(": Parse Error: no\n");
  ASSERT_EQ(whole.LeftOut(), 0u);
  ASSERT_EQ(cut.LeftOut(), 50u);
  auto e = plat::FirstTracerError(whole);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->file, "A.POV");
  EXPECT_EQ(e->line, 4);
  e = plat::FirstTracerError(cut);
  ASSERT_TRUE(e.has_value());
  // The tail is read as a text of its own, so the message begins at its first byte, the colon, and
  // has no place.
  EXPECT_EQ(e->message, ": Parse Error: no");
  EXPECT_EQ(e->line, 0);
  // An error in the head is found before one in the tail; a general line in
  // the head gives way to an error in the tail.
  struct Case { const char* head; const char* found; };
  for (const Case& c : {Case{"Photon Error: first", "Photon Error: first"},
                        Case{"Fatal error in parser: first", ": Parse Error: no"}}) {
    // A head of 40 bytes takes the whole first line, 20 or 29 bytes with its end, and the tail of
    // 18 is exactly the last line. What is left out is filler: 31 bytes in the first case, 40 in
    // the second.
    plat::KeptOutput both(40, 18);
    both.Append(std::string(c.head) + "\n");
    both.Append(std::string(50, 'y') + "\n");
    both.Append(": Parse Error: no\n");
    ASSERT_GT(both.LeftOut(), 0u);
    EXPECT_EQ(plat::FirstTracerError(both)->message, c.found);
  }
}

}  // namespace
