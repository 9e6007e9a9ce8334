// The progress row from the tracer's own lines at given times of the run:
// the pass named, the percent never falling, the time left from the recent
// pace and only once it is steady.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "trace/progress_row.h"
#include "trace/scene_passes.h"
#include "tracer/tracer_progress.h"

namespace {

// One write of the tracer and the row that follows it. The text need not be whole lines: the
// photons case cuts "Rendered 1024 of 19" from "200 pixels (5%)", and the row changes only once
// the rest has come.
struct Step {
  double at;         // seconds of the run
  std::string text;  // what the tracer wrote since the step before
  std::string row;   // the row after it; empty: not checked
};

// The percent is cut down by whole-number division, so 9948 of 10000 reads 99% and 51645 of 76800
// reads 67%. `all` must not be zero; the case with "of 0 pixels" writes its text by hand.
std::string Rendered(int done, int all = 10000) {
  return "Rendered " + std::to_string(done) + " of " + std::to_string(all) + " pixels (" +
         std::to_string(done * 100 / all) + "%)\r";
}

// A render at `perSecond` pixels of 10000 a second from the given second
// and done, one line a second, up to `until`.
std::vector<Step> Pace(double from, int done, int perSecond, double until) {
  // The steps carry an empty row, so they build up the pace without being checked. Both ends
  // count: Pace(1, 500, 500, 7) makes seven steps, the last with 3500 pixels at second 7.
  std::vector<Step> steps;
  for (double at = from; at <= until; ++at, done += perSecond) steps.push_back({at, Rendered(done), ""});
  return steps;
}

// The parts are put one after another without sorting, so a case must list them in the order of
// their times.
std::vector<Step> Joined(std::vector<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::string kHead = "Scene 2 of 5: CHESS.POV  ";

// The time left is the pixels still to do over the recent pace: at 9 s, 5500 pixels at 500 a
// second give 0:11. After the slowdown, 3400 pixels at 200 a second give 0:17, with the faster
// first seconds no longer counted.
TEST(ProgressRows, TheTracersLinesAtTheirTimesGiveTheRows) {
  struct Case {
    const char* what;
    // Decides what a falling count means. When true, the drop from 67% to 22% starts the render
    // pass, while the slip from 51645 to 51600 pixels does not. When false, a drop from 99% to 22%
    // leaves the row at 99%.
    bool pretraceFirst;
    std::vector<Step> steps;
  } cases[] = {
      {"before the first line the clock alone", false, {{0, "", kHead + "0:00"}, {1, "", ""}, {2, "", ""}, {2.6, "Parsing\r\n", kHead + "0:03"}}},
      {"an even pace: the time left once its estimate has held 3 s",
       false,
       Joined({{{0, "", ""}},
               Pace(1, 500, 500, 7),
               {{8, Rendered(4000), kHead + "render 40%  0:08"},
                {9, Rendered(4500), kHead + "render 45%  0:09, about 0:11 left"},
                {10, Rendered(5000), kHead + "render 50%  0:10, about 0:10 left"}}})},
      {"a pace that falls: no time left until the new pace holds, then from it",
       false,
       Joined({{{0, "", ""}},
               Pace(1, 1000, 1000, 5),
               Pace(6, 5200, 200, 9),
               {{9, "", kHead + "render 58%  0:09"}},
               Pace(10, 6000, 200, 13),
               {{13, "", kHead + "render 66%  0:13, about 0:17 left"}}})},
      {"threads reporting out of order and a count that starts again never lower the percent",
       false,
       {{0, Rendered(9948), kHead + "render 99%  0:00"},
        {0, Rendered(9900), kHead + "render 99%  0:00"},
        {1, Rendered(2200), kHead + "render 99%  0:01"},
        {2, Rendered(10000), kHead + "render 100%  0:02"}}},
      {"radiosity counted as rendered pixels: the pretrace, then the render counted again",
       true,
       {{0, Rendered(12, 76800), kHead + "radiosity pretrace 0%  0:00"},
        {1, Rendered(51645, 76800), kHead + "radiosity pretrace 67%  0:01"},
        {1, Rendered(51600, 76800), kHead + "radiosity pretrace 67%  0:01"},
        {2, Rendered(16896, 76800), kHead + "render 22%  0:02"},
        {3, Rendered(30720, 76800), kHead + "render 40%  0:03"}}},
      {"the pretrace where povray names it, then the render",
       true,
       {{0, "Performing radiosity pretrace: 512 of 19200 pixels (2%)\r", kHead + "radiosity pretrace 2%  0:00"},
        {1, Rendered(1024, 19200), kHead + "render 5%  0:01"}}},
      {"photons, then the render",
       false,
       {{0, "Photon count 3080703\rPhoton count 6467741\r", kHead + "photons  0:00"},
        {1, "Rendered 1024 of 19", kHead + "photons  0:01"},
        {2, "200 pixels (5%)\r", kHead + "render 5%  0:02"}}},
      {"lines that are no progress", false, {{0, "Rendered 5 of 0 pixels\rRendered x of 9 pixels\rPhoton count\r", kHead + "0:00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, as the pass, the highest percent and the pace carry over from
    // one call to the next.
    panel::ProgressRows rows(2, 5, "CHESS.POV", c.pretraceFirst);
    for (const Step& step : c.steps) {
      // Called for unchecked steps too, because later rows depend on what they fed in.
      std::string row = rows.Next(step.text, step.at);
      if (!step.row.empty()) {
        EXPECT_EQ(row, step.row) << "at " << step.at;
      }
    }
  }
}

// Both the quality and the scene text must ask for it: +q8 turns it off, and a command line
// without +q counts as high enough.
TEST(ScenePasses, RadiosityRenderedOnlyFromQuality9WhereTheScenesKeywordAsksForIt) {
  testing_support::TempDir dir;
  dir.Write("RAD.POV", "global_settings { radiosity {} }\n");
  ASSERT_EQ(mkdir("lib", 0755), 0);
  dir.Write("lib/LIB.POV", "global_settings { radiosity {} }\n");
  dir.Write("PLAIN.POV", "sphere { 0, 1 }\n");
  EXPECT_TRUE(panel::RendersRadiosity("RAD.POV", "-d +ft +w320 +h200 +q9 +a0.0", {}));
  EXPECT_TRUE(panel::RendersRadiosity("RAD.POV", "-d +ft", {}));
  EXPECT_FALSE(panel::RendersRadiosity("RAD.POV", "-d +ft +q8", {}));
  // The scene lies only under lib, so this holds only if the listed directories are searched.
  EXPECT_TRUE(panel::RendersRadiosity("LIB.POV", "+q11", {"", dir.path() + "/lib"}));
  EXPECT_FALSE(panel::RendersRadiosity("PLAIN.POV", "+q9", {}));
  // A scene that cannot be found counts as one without radiosity.
  EXPECT_FALSE(panel::RendersRadiosity("GONE.POV", "+q9", {}));
}

// The word must stand by itself as scene code: inside a comment, a quoted string or a longer
// identifier such as use_radiosity it does not count.
TEST(ScenePasses, RadiosityAskedForOnlyByTheKeyword) {
  EXPECT_TRUE(panel::AsksForRadiosity("global_settings {\n  radiosity { count 100 }\n}\n"));
  EXPECT_TRUE(panel::AsksForRadiosity("global_settings{radiosity{}}"));
  EXPECT_FALSE(panel::AsksForRadiosity("// radiosity {}\n/* radiosity\n */ sphere { 0, 1 }\n"));
  EXPECT_FALSE(panel::AsksForRadiosity("#declare use_radiosity = 1;\n#debug \"radiosity\"\n"));
}

}  // namespace
