// The progress row read off a real povray render of a radiosity scene
// traced from the panel: the pass named, and the percent of each pass never
// falling however povray counts its pixels again.
#include <gtest/gtest.h>

#include <regex>

#include "support/panel_fixture.h"

namespace {

using testing_support::PanelTest;

const char kRadiosityScene[] =
    "#version 3.7;\n"
    "global_settings { assumed_gamma 1 radiosity { pretrace_start 0.08 pretrace_end 0.01 count 200 } }\n"
    "camera { location <0, 2, -5> look_at 0 }\n"
    "light_source { <3, 5, -3> color rgb 1 }\n"
    "sphere { 0, 1 pigment { color rgb <1, 0.5, 0.2> } finish { diffuse 0.7 } }\n"
    "plane { y, -1 pigment { checker color rgb 1 color rgb 0.2 } }\n";

TEST_F(PanelTest, ARadiosityRendersRowsNameThePretraceThenTheRenderAndNoPercentFalls) {
  dir.Write("RAD.POV", kRadiosityScene);
  RAY::Work_Files[0] = "RAD.POV";
  RAY::Work_Count = 1;
  StartPanel();
  Ray1("Res_Cmb").Choose(2);  // 320x200
  Ray1("For_Cmb").Choose(0);
  Ray1("Qual_Scroll").ScrollTo(9);  // radiosity only from quality 9 on
  Ray1("Tr_Cmd").Click();
  ASSERT_EQ(ui.runs.size(), 1u);
  const plat::RunResult& result = ui.runs[0].result;
  ASSERT_FALSE(result.Failed()) << plat::DescribeOutcome(result) << "\n" << result.output.Head();
  ASSERT_EQ(result.output.LeftOut(), 0u);
  const std::string output = result.output.Head() + std::string(result.output.Tail());
  ASSERT_TRUE(ui.runs[0].progressRow);
  // povray's output as the relay hands it over, a line at a time.
  const std::regex shown("Scene 1 of 1: RAD\\.POV  (radiosity pretrace|render) ([0-9]+)%  .*");
  std::vector<std::string> passes;
  int last = -1, rows = 0;
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find_first_of("\r\n", start);
    end = end == std::string::npos ? output.size() : end + 1;
    std::string row = ui.runs[0].progressRow(std::string_view(output).substr(start, end - start), 0);
    start = end;
    std::smatch m;
    if (!std::regex_match(row, m, shown)) continue;
    ++rows;
    if (passes.empty() || passes.back() != m[1]) {
      passes.push_back(m[1]);
      last = -1;
    }
    EXPECT_GE(std::stoi(m[2]), last) << row;
    last = std::stoi(m[2]);
  }
  EXPECT_GT(rows, 20);
  EXPECT_EQ(passes, (std::vector<std::string>{"radiosity pretrace", "render"}));
  EXPECT_EQ(last, 100);
}

}  // namespace
