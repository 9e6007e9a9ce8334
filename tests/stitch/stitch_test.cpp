// The stitcher against real povray renders: a scene rendered in bands and
// joined gives the file one run of the same command line writes.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "stitch/povray_bands.h"
#include "support/temp_dir.h"
#include "tracer/tracer.h"

namespace {

using testing_support::Band;
using testing_support::FileText;
using testing_support::ShellRun;
using testing_support::Stitch;

class StitchedBands : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ShellRun("command -v faketime").status, 0) << "faketime is missing: scripts/setup-tests installs it";
    dir_.Write("scene.pov", testing_support::BandScene());
  }

  // The options as the installed tracer takes them, each word translated
  // as the panel's own are.
  static std::string Translated(const std::string& options) {
    std::istringstream words(options);
    std::string word, out;
    while (words >> word) out += plat::TranslateOption(word) + " ";
    return out;
  }

  // Renders the whole image and each band with the same options, checks
  // that every band differs from the whole (povray rendered only its rows),
  // and returns the single run's file and the stitched one.
  std::pair<std::string, std::string> WholeAndStitched(const std::string& options, const std::string& extension,
                                                        const std::vector<std::pair<int, int>>& rows,
                                                        const std::string& wholeRows = "") {
    const std::string whole = "whole" + extension, stitched = "stitched" + extension;
    std::vector<std::pair<std::string, std::string>> renders = {{whole, options + " " + wholeRows}};
    std::vector<Band> bands;
    for (const auto& [first, last] : rows) {
      bands.push_back({"band" + std::to_string(bands.size() + 1) + extension, first, last});
      renders.emplace_back(bands.back().file, options + " +sr" + std::to_string(first) + " +er" + std::to_string(last));
    }
    EXPECT_EQ(testing_support::PovrayAtOnce(renders), "");
    for (const Band& band : bands) EXPECT_NE(FileText(band.file), FileText(whole)) << band.file;
    auto run = Stitch(stitched, bands);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return {FileText(whole), FileText(stitched)};
  }

  testing_support::TempDir dir_;
};

struct FormatCase {
  const char* what;
  const char* options;  // as the panel or the user's own words in the resolution box give them
  const char* extension;
};

// The panel's formats ("t Targa", "d Dump" and "r Raw", which the installed
// tracer writes as PPM), the letters a user may type in their place, and
// the depths and alpha that words typed after the resolution ask for.
const FormatCase kFormats[] = {
    {"Targa from the list", "+ft", ".tga"},
    {"Dump from the list", "+fd", ".ppm"},
    {"Raw from the list", "+fr", ".ppm"},
    {"run-length coded Targa typed", "+fc", ".tga"},
    {"PNG typed", "+fn", ".png"},
    {"PPM typed", "+fp", ".ppm"},
    {"Targa with alpha", "+ft +ua", ".tga"},
    {"run-length coded Targa with alpha", "+fc +ua", ".tga"},
    {"16-bit PNG", "+fn16", ".png"},
    {"PNG with alpha", "+fn +ua", ".png"},
    {"16-bit PNG with alpha", "+fn16 +ua", ".png"},
    {"grey PNG", "+fng", ".png"},
    {"5-bit PNG", "+fn5", ".png"},
    {"16-bit PPM", "+fp16", ".ppm"},
    {"12-bit PPM", "+fp12", ".ppm"},
    {"grey PPM", "+fpg", ".ppm"},
};

TEST_F(StitchedBands, FourBandsWithoutAntiAliasingGiveTheSingleRunsFileByteForByte) {
  for (const FormatCase& format : kFormats) {
    SCOPED_TRACE(format.what);
    // Bands of unequal heights: nothing depends on a split in equal parts.
    auto [whole, stitched] = WholeAndStitched(Translated(format.options) + " +w64 +h48 -a", format.extension,
                                              {{1, 11}, {12, 25}, {26, 37}, {38, 48}});
    EXPECT_EQ(stitched, whole);
  }
}

// With the panel's start and end lines only those rows are split; the rows
// above and below, left black in every band, come from the first.
TEST_F(StitchedBands, RowsOutsideEveryBandComeFromTheFirstBand) {
  for (const char* extension : {".png", ".tga", ".ppm"}) {
    SCOPED_TRACE(extension);
    std::string format = extension == std::string(".png") ? "+fn" : extension == std::string(".tga") ? "+fc" : "+fp";
    auto [whole, stitched] = WholeAndStitched(format + " +w64 +h48 -a", extension,
                                              {{5, 14}, {15, 24}, {25, 34}, {35, 44}}, "+sr5 +er44");
    EXPECT_EQ(stitched, whole);
  }
}

// An 8-bit PPM's pixels are its last width x height x 3 bytes.
std::string PpmPixels(const std::string& file, int width, int height) {
  return file.substr(file.size() - static_cast<size_t>(width) * height * 3);
}

struct Differences {
  int pixels = 0;
  std::set<int> rows;  // 0 the top
};

Differences PixelsThatDiffer(const std::string& a, const std::string& b, int width, int height) {
  Differences d;
  std::string pa = PpmPixels(a, width, height), pb = PpmPixels(b, width, height);
  for (int p = 0; p < width * height; ++p)
    if (pa.compare(3 * p, 3, pb, 3 * p, 3) != 0) {
      ++d.pixels;
      d.rows.insert(p / width);
    }
  return d;
}

// povray 3.7 anti-aliases (the method "+a0.3" gives) inside its render
// blocks of 32 x 32 pixels, comparing a pixel only with those of its own
// block, and the blocks' grid starts at the first row it renders. Bands
// that begin 32 rows apart keep the single run's grid, and the stitched
// image is the single run's. Bands of other heights shift the grid: pixels
// whose neighbour above now lies in another block, or in no rendered row
// at all (a band's first row), are no longer supersampled as they were,
// or are where they were not. Measured at 320x240 in 4 bands of 60 rows:
// 89 pixels differ (by up to 70 of 255), all within two rows of a band
// edge or of an edge of either grid of blocks.
TEST_F(StitchedBands, WithAntiAliasingPixelsDifferOnlyNearEdgesOfBandsOrRenderBlocks) {
  const std::string options = "+fp +w320 +h240 +a0.3";
  {
    SCOPED_TRACE("bands of 64 rows, on the render blocks' grid");
    auto [whole, stitched] = WholeAndStitched(options, ".ppm", {{1, 64}, {65, 128}, {129, 192}, {193, 240}});
    EXPECT_EQ(stitched, whole);
  }
  SCOPED_TRACE("bands of 60 rows, off the grid");
  auto [whole, stitched] = WholeAndStitched(options, ".ppm", {{1, 60}, {61, 120}, {121, 180}, {181, 240}});
  Differences d = PixelsThatDiffer(whole, stitched, 320, 240);
  EXPECT_GT(d.pixels, 0);
  EXPECT_LE(d.pixels, 89);
  // Edges before row e (0 the top): the bands', the single run's blocks', each band's blocks'.
  std::set<int> edges;
  for (int band = 0; band < 4; ++band)
    for (int e = band * 60; e < band * 60 + 60; e += 32) edges.insert(e);
  for (int e = 0; e < 240; e += 32) edges.insert(e);
  for (int row : d.rows) {
    bool nearEdge = false;
    for (int e : edges) nearEdge = nearEdge || (row >= e - 2 && row <= e + 1);
    EXPECT_TRUE(nearEdge) << "row " << row << " differs away from every edge";
  }
}

// The panel's process must not load libpng: only the stitcher links it.
TEST(StitcherProgram, ThePanelsBinaryNeedsNoPngLibrary) {
  auto panel = ShellRun("readelf -d " + testing_support::ShellWord(ORVALENT_BINARY));
  auto stitcher = ShellRun("readelf -d " + testing_support::ShellWord(ORVALENT_STITCH));
  ASSERT_EQ(panel.status, 0) << panel.err;
  EXPECT_EQ(panel.out.find("libpng"), std::string::npos) << panel.out;
  EXPECT_NE(stitcher.out.find("libpng"), std::string::npos) << stitcher.out;
}

}  // namespace
