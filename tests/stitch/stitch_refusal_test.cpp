// The stitcher's refusals: each says in one line what is wrong and leaves
// the output as it was, with nothing beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "stitch/povray_bands.h"
#include "support/scratch_mount.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Band;
using testing_support::FileText;
using testing_support::Povray;
using testing_support::PovrayAtOnce;
using testing_support::ShellRun;
using testing_support::ShellWord;
using testing_support::Stitch;

// Plain text and no picture, so an output that was written, even in part, no longer compares
// equal.
const char kOldImage[] = "the image of an earlier run";

// A set, because a directory is listed in no fixed order. It holds names only; whether a file's
// bytes changed has to be checked apart.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// The tests name files without a path, in commands and in FileText alike, which relies on the
// directory of dir_ being the current one.
class StitchRefusals : public testing::Test {
 protected:
  // Two bands of a 64x48 PNG, b1.png rows 1 to 24 and b2.png 25 to 48, and
  // the output of an earlier run.
  void SetUp() override {
    // Has to come before the renders, which read scene.pov from the current directory.
    dir_.Write("scene.pov", testing_support::BandScene());
    // The result lists the outputs whose run failed, so an empty one means both bands are there. A
    // failure here ends SetUp, and gtest then does not run the test's body.
    ASSERT_EQ(PovrayAtOnce({{"b1.png", "+fn +w64 +h48 -a +sr1 +er24"}, {"b2.png", "+fn +w64 +h48 -a +sr25 +er48"}}), "");
    dir_.Write("out.png", kOldImage);
  }

  // The stitcher run on the bands refuses with exactly `message`; out.png
  // and the directory stay as they were.
  void ExpectRefused(const std::vector<Band>& bands, const std::string& message, const std::string& output = "out.png") {
    // Taken just before the run, so files that a test made for itself count as present. A
    // temporary file left behind would show as an extra name.
    std::set<std::string> before = Names(dir_.path());
    auto run = Stitch(output, bands);
    EXPECT_EQ(run.status, 1);
    // Compared whole, with its one newline at the end, so a second line or a further warning fails
    // too.
    EXPECT_EQ(run.err, "orvalent-stitch: " + message + "\n");
    EXPECT_EQ(FileText("out.png"), kOldImage);
    EXPECT_EQ(Names(dir_.path()), before);
  }

  testing_support::TempDir dir_;
};

TEST_F(StitchRefusals, BandsThatDoNotMatchTheFirst) {
  struct Case {
    const char* options;
    const char* file;
    const char* message;
  } cases[] = {
      {"+fn +w64 +h40", "small.png",
       "band small.png is a 64x40 8-bit RGB PNG, but the first band b1.png is a 64x48 8-bit RGB PNG"},
      {"+fn16 +w64 +h48", "deep.png",
       "band deep.png is a 64x48 16-bit RGB PNG, but the first band b1.png is a 64x48 8-bit RGB PNG"},
      {"+fn +ua +w64 +h48", "alpha.png",
       "band alpha.png is a 64x48 8-bit RGBA PNG, but the first band b1.png is a 64x48 8-bit RGB PNG"},
      {"+ft +w64 +h48", "targa.tga",
       "band targa.tga is a 64x48 24-bit uncoded TGA, top row first, but the first band b1.png is a 64x48 "
       "8-bit RGB PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // No last row is given, so povray renders from row 25 to the image's end, be that row 40 or
    // 48.
    ASSERT_EQ(Povray(c.file, std::string(c.options) + " -a +sr25").status, 0);
    // Rows 25 to 40 fit even the 40-row image. For the 48-row ones they leave 41 to 48 in no band,
    // yet the message expected is the mismatch, so that must be found before the gap.
    ExpectRefused({{"b1.png", 1, 24}, {c.file, 25, 40}}, c.message);
  }
}

TEST_F(StitchRefusals, BandsThatCannotBeRead) {
  std::string png = FileText("b2.png");
  dir_.Write("cut.png", png.substr(0, png.size() / 2));
  dir_.Write("notes.txt", "rows 25 to 48\n");
  ASSERT_EQ(Povray("b2.tga", "+fc +w64 +h48 -a +sr25").status, 0);
  std::string tga = FileText("b2.tga");
  // Keeps the 18 bytes of the TGA header and 1000 bytes after it, so the format is still
  // recognised and only the pixel data falls short.
  dir_.Write("cut.tga", tga.substr(0, 18 + 1000));
  // Opening a FIFO to read waits for a writer, and none ever comes here. The stitcher has to look
  // at the file's type first, or this test would hang.
  ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
  // Its rows come in seven passes over the whole image, never one by one.
  ASSERT_EQ(ShellRun("pngtopnm b2.png | pnmtopng -interlace -force > interlaced.png").status, 0)
      << "netpbm is missing: scripts/setup-tests installs it";
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"gone.png", "band gone.png is missing"},
      {"fifo.png", "cannot read band fifo.png: Not a regular file but a FIFO"},
      {"cut.png", "band cut.png cannot be joined: its PNG data is damaged: the file ends early"},
      {"cut.tga", "band cut.tga cannot be joined: its pixel data ends before its last row"},
      {"interlaced.png", "band interlaced.png cannot be joined: it is an interlaced PNG, which povray does not write"},
      {"notes.txt", "band notes.txt cannot be joined: it is neither a PNG, a PPM nor a 24- or 32-bit true-colour TGA"},
  };
  // Each file is tried as the second band and as the first, the one the others are measured
  // against, with the same message for both. Behind a PNG, cut.tga is refused for its missing rows
  // and not for being a TGA, so damage is reported ahead of a mismatch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectRefused({{"b1.png", 1, 24}, {c.file, 25, 48}}, c.message);
    ExpectRefused({{c.file, 1, 24}, {"b2.png", 25, 48}}, c.message);
  }
}

TEST_F(StitchRefusals, ABandThatItsUserMayNotRead) {
  // Lets the other user work in the directory, so that the mode of b2.png is the only thing in the
  // way.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
  ASSERT_EQ(chmod("b2.png", 0), 0);
  std::set<std::string> before = Names(dir_.path());
  // Root reads files whatever their mode, so the stitcher runs as nobody. ExpectRefused would run
  // it as the test's own user, which is why its checks are written out here.
  auto run = ShellRun("setpriv --reuid=nobody --regid=nogroup --clear-groups " + ShellWord(ORVALENT_STITCH) +
                      " out.png b1.png 1 24 b2.png 25 48");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orvalent-stitch: cannot read band b2.png: Permission denied\n");
  EXPECT_EQ(FileText("out.png"), kOldImage);
  EXPECT_EQ(Names(dir_.path()), before);
}

TEST_F(StitchRefusals, RowsOutsideTheImageOrNoRowNumbers) {
  // Rows count from 1, so 60 lies past the end of 48 and 0 before the start. The 24 to 1 further
  // down lies within the image and is refused for its order alone.
  ExpectRefused({{"b1.png", 1, 24}, {"b2.png", 25, 60}}, "band b2.png: rows 25 to 60 are not within the image's 48 rows");
  ExpectRefused({{"b1.png", 0, 24}, {"b2.png", 25, 48}}, "band b1.png: rows 0 to 24 are not within the image's 48 rows");
  ExpectRefused({{"b1.png", 24, 1}, {"b2.png", 25, 48}}, "band b1.png: its first row 24 comes after its last row 1");
  const std::string usage =
      "usage: orvalent-stitch OUTPUT BAND_FILE FIRST_ROW LAST_ROW [BAND_FILE FIRST_ROW LAST_ROW ...]";
  // After the output, arguments must come in threes, at least once. These give none, two and five.
  for (const char* arguments : {"out.png", "out.png b1.png 1", "out.png b1.png 1 24 b2.png 25"}) {
    SCOPED_TRACE(arguments);
    auto run = ShellRun(ShellWord(ORVALENT_STITCH) + " " + arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orvalent-stitch: " + usage + "\n");
  }
  // Here the count is right, two full threes, so the refusal is about the number itself and names
  // it before the usage.
  auto run = ShellRun(ShellWord(ORVALENT_STITCH) + " out.png b1.png 1 24 b2.png 25 -48");
  EXPECT_EQ(run.err, "orvalent-stitch: \"-48\" is not a row number; " + usage + "\n");
  EXPECT_EQ(FileText("out.png"), kOldImage);
}

// Every row of a join is in exactly one band: a row in none or in two is
// refused before anything is written, in whatever order the bands come.
TEST_F(StitchRefusals, BandsThatLeaveAGapOrOverlap) {
  // Messages name the bands by row, not in the order given: b2.png comes first in the second case
  // but last in its message. An overlap ends at the smaller last row, so 1 to 48 with 25 to 30
  // shares 25 to 30. In the last case the two uses of b1.png clash although b2.png stands between
  // them.
  struct Case {
    std::vector<Band> bands;
    const char* message;
  } cases[] = {
      {{{"b1.png", 1, 3}, {"b2.png", 5, 48}}, "no band holds row 4: b1.png ends at row 3 and b2.png begins at row 5"},
      {{{"b2.png", 25, 48}, {"b1.png", 1, 20}},
       "no band holds rows 21 to 24: b1.png ends at row 20 and b2.png begins at row 25"},
      {{{"b1.png", 1, 24}, {"b2.png", 24, 48}}, "bands b1.png and b2.png both hold row 24"},
      {{{"b1.png", 1, 30}, {"b2.png", 25, 48}}, "bands b1.png and b2.png both hold rows 25 to 30"},
      {{{"b1.png", 1, 48}, {"b2.png", 25, 30}}, "bands b1.png and b2.png both hold rows 25 to 30"},
      {{{"b1.png", 1, 24}, {"b2.png", 25, 48}, {"b1.png", 1, 24}}, "bands b1.png and b1.png both hold rows 1 to 24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ExpectRefused(c.bands, c.message);
  }
}

// A full disk: the old output stays whole, and no temporary file is left.
// The joined TGA needs more pages than the old output holds.
TEST_F(StitchRefusals, AnOutputThatCannotBeWritten) {
  // The join holds 64 x 48 pixels of 3 bytes, 9216 bytes and a header, while the old output has 27
  // bytes.
  ASSERT_EQ(PovrayAtOnce({{"b1.tga", "+ft +w64 +h48 -a +sr1 +er24"}, {"b2.tga", "+ft +w64 +h48 -a +sr25 +er48"}}), "");
  ASSERT_EQ(mkdir("disk", 0755), 0);
  auto disk = testing_support::ScratchMount::Tmpfs(dir_.path() + "/disk", 64 * 1024);
  // Mounting needs rights that a test run may lack. The skip leaves the whole test, the directory
  // case at its end included.
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  // Written after the mount, so that it lies on the small disk, and before the filling, which
  // leaves no room for it.
  dir_.Write("disk/out.tga", kOldImage);
  testing_support::FillFileSystem(dir_.path() + "/disk");
  auto run = Stitch("disk/out.tga", {{"b1.tga", 1, 24}, {"b2.tga", 25, 48}});
  EXPECT_EQ(run.status, 1);
  // Only the beginning is fixed; the reason after the colon is left open and printed if the check
  // fails.
  EXPECT_EQ(run.err.rfind("orvalent-stitch: cannot write disk/out.tga: ", 0), 0u) << run.err;
  // The first newline is also the last character, so the message is a single line.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(FileText("disk/out.tga"), kOldImage);
  EXPECT_EQ(Names(dir_.path() + "/disk"), (std::set<std::string>{"filler", "out.tga"}));

  // A directory stands where the output should go, so the join cannot take its place. The blank in
  // the name also has to survive the shell, which Stitch sees to by quoting.
  ASSERT_EQ(mkdir("a directory.png", 0755), 0);
  run = Stitch("a directory.png", {{"b1.png", 1, 24}, {"b2.png", 25, 48}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("orvalent-stitch: cannot write a directory.png: ", 0), 0u) << run.err;
}

}  // namespace
