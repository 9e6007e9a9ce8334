#include <gtest/gtest.h>

#include "platform/tracer_errors.h"

namespace {

// Debian's povray 3.7 as it writes its errors, wrapped at 80 columns.
TEST(TracerErrors, TheFirstErrorLineWithItsFileAndLine) {
  const std::string banner =
      "povray: cannot open the user configuration file /root/.povray/3.7/povray.conf: No such file or directory\r\n"
      "Persistence of Vision(tm) Ray Tracer Version 3.7.0.10.unofficial\r\n"
      "  Warning Stream to console.......On \r\n"
      "==== [Parsing...] ==========================================================\r\n";
  struct Case { const char* what; std::string output; const char* message; const char* file; long line; };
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
      {"missing include file",
       banner + "File 'INC.POV' line 1: Possible Parse Error: Cannot find file 'nosuch.inc', even\r\n"
                " after trying to append file type extension.\r\n"
                "File 'INC.POV' line 1: Parse Error: Cannot open include file nosuch.inc.\r\n",
       "File 'INC.POV' line 1: Possible Parse Error: Cannot find file 'nosuch.inc', even after trying to "
       "append file type extension.", "INC.POV", 1},
      {"error inside an include file",
       banner + "File '/usr/share/povray/include/bad.inc' line 1: Parse Error: Expected 'RValue to declare', ;\r\n"
                " found instead\r\n",
       "File '/usr/share/povray/include/bad.inc' line 1: Parse Error: Expected 'RValue to declare', ; found instead",
       "/usr/share/povray/include/bad.inc", 1},
      {"missing scene: no place",
       banner + "Possible Parse Error: Cannot find file 'MISSING.POV', even after trying to\r\n"
                " append file type extension.\r\nParse Error: Cannot open input file.\r\n",
       "Possible Parse Error: Cannot find file 'MISSING.POV', even after trying to append file type extension.",
       "", 0},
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
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, c.message);
    EXPECT_EQ(e->file, c.file);
    EXPECT_EQ(e->line, c.line);
  }
}

TEST(TracerErrors, WarningsStatisticsAndLookAlikesAreNoErrors) {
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
  EXPECT_EQ(e->message, ": Parse Error: no");
  EXPECT_EQ(e->line, 0);
  // An error in the head is found before one in the tail.
  plat::KeptOutput both(40, 18);
  both.Append("Fatal error in parser: first\n");
  both.Append(std::string(50, 'y') + "\n");
  both.Append(": Parse Error: no\n");
  ASSERT_GT(both.LeftOut(), 0u);
  EXPECT_EQ(plat::FirstTracerError(both)->message, "Fatal error in parser: first");
}

}  // namespace
