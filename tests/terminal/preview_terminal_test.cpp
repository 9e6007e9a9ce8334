#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/test_images.h"
#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;

constexpr term::Pos kBrowseWorkFile{15, 21}, kTrace{22, 21}, kResArrow{12, 47};
constexpr term::Pos kAdd{7, 37}, kReturn{19, 40};
constexpr int kFileRow = 6, kFileCol = 12;

// A red ball that fills the middle of the image, lit by itself, on blue; and
// a green image.
const char* const kBall =
    "background { rgb <0, 0, 1> }\n"
    "camera { location <0, 0, -3> look_at 0 }\n"
    "sphere { 0, 1 pigment { rgb <1, 0, 0> } finish { ambient 1 diffuse 0 } }\n";
const char* const kGreen = "background { rgb <0, 1, 0> }\ncamera { location <0, 0, -3> look_at 0 }\n";

bool IsPanel(const term::TmuxSession& s) { return s.Find("ORVALENT 1.2") && s.Find("About"); }

// The colour a cell shows: its back for a blank, else its fore.
int Shown(const term::Cell& c) { return c.ch == " " ? c.bg : c.fg; }

class PreviewTerminal : public TerminalTest {
 protected:
  PreviewTerminal() {
    dir.Write("ball.pov", kBall);
    dir.Write("green.pov", kGreen);
  }
  term::TmuxSession& S() { return *session_; }
  void Click(term::Pos p) { ASSERT_TRUE(S().Click(p.row, p.col)) << S().Dump(); }

  // Both scenes traced by the real povray at 80x60, the format left as the
  // panel starts (compressed TGA). With graphics ("sixel" or "kitty") the
  // panel runs behind a terminal that says it has them, its output kept in log.
  void TraceBoth(const std::string& termName, const std::string& graphics = "", const std::string& log = "") {
    if (graphics.empty())
      Launch("", dir.path(), 80, 25, termName);
    else
      session_ = std::make_unique<term::TmuxSession>(std::string("exec '") + GRAPHICS_TERMINAL + "' " + graphics +
                                                         " '" + log + "' '" + ORVALENT_BINARY + "'",
                                                     dir.path(), 80, 25, termName);
    ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
    Click(kBrowseWorkFile);
    ASSERT_TRUE(S().WaitForText("WORK FILES")) << S().Dump();
    for (int row : {0, 1}) {
      Click({kFileRow + row, kFileCol});
      Click(kAdd);
    }
    Click(kReturn);
    ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
    Click(kResArrow);
    Click({kResArrow.row + 1, kResArrow.col - 10});  // +w80 +h60
    Click(kTrace);
    ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return IsPanel(t) && t.Find("Trace 2 Complete"); }))
        << S().Dump();
  }
  bool WaitForCaption(const std::string& caption) {
    return S().WaitFor([&](const term::TmuxSession& t) {
      auto at = t.Find(caption);
      return at && at->row == 24 && at->col == 0;
    });
  }
};

TEST_F(PreviewTerminal, F3ShowsTheRenderedColoursArrowsStepAndAKeyReturns) {
  TraceBoth("tmux-256color");
  S().Keys("F3");
  // 80x60 at 4:3 in 24 rows: 64 cells wide from column 8.
  ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/2  F1 Keys  Arrows: other image  Other keys: back")) << S().Dump();
  EXPECT_EQ(Shown(S().CellAt(12, 40)), 196) << S().Dump();  // the red of the ball
  EXPECT_EQ(Shown(S().CellAt(1, 9)), 21);                    // the blue around it
  EXPECT_EQ(Shown(S().CellAt(1, 3)), term::kDefaultColour);  // beside the image
  S().Keys("Right");
  ASSERT_TRUE(WaitForCaption("green.tga  80x60  2/2")) << S().Dump();
  EXPECT_EQ(Shown(S().CellAt(12, 40)), 46) << S().Dump();
  S().Keys("Left");
  ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/2")) << S().Dump();
  // F1 lists the keys in a box, and OK comes back to the same image.
  S().Keys("F1");
  ASSERT_TRUE(S().WaitForText("Left, Up               the image before")) << S().Dump();
  S().Keys("Enter");
  ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/2")) << S().Dump();
  S().Keys("x");
  ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
  EXPECT_FALSE(S().Find("80x60  1/2"));
  // Redrawn at the new size after a resize, then the panel again.
  S().Keys("F3");
  ASSERT_TRUE(WaitForCaption("ball.tga")) << S().Dump();
  S().Resize(100, 30);
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) {
    auto at = t.Find("ball.tga  80x60");
    return at && at->row == 29;
  })) << S().Dump();
  S().Keys("Escape");
  EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
}

TEST_F(PreviewTerminal, ATerminalThatSaysItHasGraphicsGetsTheImageAsSixelsOrKittyGraphics) {
  struct Case {
    const char* graphics;
    std::string start;   // what begins the image, never the query
    std::string within;  // soon after it: sixels, or the 64x24 cells of an 80x60 image
  } cases[] = {
      {"sixel", "\x1bP", "q"},
      {"kitty", "\x1b_Ga=T,", "c=64,r=24"},
  };
  testing_support::TempDir logs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graphics);
    // The work files form lists the two scenes alone, as the first time.
    for (const char* made : {"ORVALENT.LOG", "ball.tga", "green.tga"}) unlink((dir.path() + "/" + made).c_str());
    const std::string log = std::string(c.graphics) + ".out";
    TraceBoth("tmux-256color", c.graphics, logs.path() + "/" + log);
    size_t before = logs.Read(log).size();
    S().Keys("F3");
    ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/2")) << S().Dump();
    EXPECT_TRUE(S().WaitFor([&](const term::TmuxSession&) {
      std::string out = logs.Read(log).substr(before);
      size_t at = out.find(c.start);
      return at != std::string::npos && out.find(c.within, at) < at + 64;
    })) << c.graphics << " image not written";
    S().Keys("Escape");
    EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
  }
}

// Text, a BMP, a GIF and a JPEG in place of the TGA, and a run-length TGA
// header alone that claims 255x65535 pixels, refused at once.
TEST_F(PreviewTerminal, AnUnreadableImageIsNamedAndTheOthersStillShow) {
  TraceBoth("tmux-256color");
  std::string lying(18, '\0');
  lying[2] = 10, lying[12] = lying[14] = lying[15] = '\xff', lying[16] = 24;
  const std::string notPovrays = "Cannot show ball.tga: it is not an image povray writes (PNG, TGA or PPM).";
  struct Case {
    std::string bytes, shown, wrapped;  // the box's text, its second line
  } cases[] = {{"not an image\n", notPovrays, ""},
               {testing_support::BmpImage(8, 4, testing_support::HalfRedHalfBlue(8)), notPovrays, ""},
               {testing_support::GifImage(), notPovrays, ""},
               {testing_support::JpegImage(8, 8, testing_support::HalfRedHalfBlue(8)), notPovrays, ""},
               {lying, "Cannot show ball.tga: its header claims 255x65535 pixels, more than its 18",
                "bytes can hold."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    dir.Write("ball.tga", c.bytes);
    S().Keys("F3");
    ASSERT_TRUE(S().WaitForText(c.shown)) << S().Dump();
    EXPECT_TRUE(S().Find("WARNING"));
    if (!c.wrapped.empty()) {
      EXPECT_TRUE(S().Find("║ " + c.wrapped)) << S().Dump();
    }
    S().Keys("Enter");
    ASSERT_TRUE(WaitForCaption("green.tga  80x60  1/1")) << S().Dump();
    S().Keys("Escape");
    EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
  }
}

TEST_F(PreviewTerminal, OnEightColoursTheImageTakesTheNearestOfThem) {
  TraceBoth("screen");
  S().Keys("F3");
  ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/2")) << S().Dump();
  EXPECT_EQ(Shown(S().CellAt(12, 40)), 1) << S().Dump();
  EXPECT_EQ(Shown(S().CellAt(1, 9)), 4);
}

// vt100's terminfo asks for delays ("$<2>") that only the library's output
// turns into waiting: the picture's own bytes must not show them.
TEST_F(PreviewTerminal, WithoutColoursTheBallShowsByItsOutlineAndNoDelayMarks) {
  TraceBoth("vt100");
  S().Keys("F3");
  ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/2")) << S().Dump();
  std::string middle = S().Screen()[12];
  size_t left = middle.find_first_not_of(' '), right = middle.find_last_not_of(' ');
  ASSERT_NE(left, std::string::npos) << S().Dump();
  EXPECT_LT(left, 30u) << S().Dump();
  EXPECT_GT(right, 50u) << S().Dump();
  for (const std::string& row : S().Screen()) EXPECT_EQ(row.find("$<"), std::string::npos) << S().Dump();
}

// The colour registers that a sixel image defines ("#3;2;100;0;0", in
// percent), each as 0xRRGGBB in percent.
std::set<int> SixelColours(const std::string& sixels) {
  std::set<int> colours;
  static const std::regex reg("#[0-9]+;2;([0-9]+);([0-9]+);([0-9]+)");
  for (auto it = std::sregex_iterator(sixels.begin(), sixels.end(), reg); it != std::sregex_iterator(); ++it)
    colours.insert(std::stoi((*it)[1]) << 16 | std::stoi((*it)[2]) << 8 | std::stoi((*it)[3]));
  return colours;
}

TEST_F(PreviewTerminal, SixelsKeepTheImagesColoursOnATerminalWhoseTextHasEight) {
  // A gradient from red to blue, in colours that eight could not give.
  dir.Write("ball.pov",
            "camera { orthographic location <0.5, 0.5, -1> look_at <0.5, 0.5, 0> right x up y }\n"
            "plane { z, 0 pigment { gradient x color_map { [0 rgb <1, 0, 0>] [1 rgb <0, 0, 1>] } }"
            " finish { ambient 1 diffuse 0 } }\n");
  testing_support::TempDir logs;
  const std::string log = logs.path() + "/sixel.out";
  TraceBoth("screen", "sixel", log);
  size_t before = logs.Read("sixel.out").size();
  S().Keys("F3");
  ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/2")) << S().Dump();
  std::string sixels;
  ASSERT_TRUE(S().WaitFor([&](const term::TmuxSession&) {
    std::string out = logs.Read("sixel.out").substr(before);
    size_t start = out.find("\x1bP"), end = out.find("\x1b\\", start == std::string::npos ? 0 : start);
    if (start == std::string::npos || end == std::string::npos) return false;
    sixels = out.substr(start, end - start);
    return true;
  })) << "no sixel image written";
  std::set<int> colours = SixelColours(sixels);
  EXPECT_GE(colours.size(), 32u) << "a gradient of many registers, not the text's eight colours";
  auto near = [&](int r, int g, int b) {
    for (int c : colours)
      if (std::abs((c >> 16) - r) <= 6 && std::abs((c >> 8 & 255) - g) <= 6 && std::abs((c & 255) - b) <= 6) return true;
    return false;
  };
  EXPECT_TRUE(near(100, 0, 0)) << "the red end";
  EXPECT_TRUE(near(0, 0, 100)) << "the blue end";
  EXPECT_TRUE(near(50, 0, 50)) << "the middle, which no text colour has";
  S().Keys("Escape");
  EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
}

TEST_F(PreviewTerminal, AfterARestartF3ShowsTheLastBatchsImagesFromTheLog) {
  TraceBoth("tmux-256color");
  ASSERT_TRUE(S().Click(22, 37)) << S().Dump();  // Exit
  ASSERT_TRUE(S().WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << S().Dump();
  unlink((dir.path() + "/green.tga").c_str());
  Launch("", dir.path());
  ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
  S().Keys("F3");
  ASSERT_TRUE(WaitForCaption("ball.tga  80x60  1/1")) << "green.tga is gone\n" << S().Dump();
  EXPECT_EQ(Shown(S().CellAt(12, 40)), 196) << S().Dump();
  S().Keys("Escape");
  EXPECT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
}

// The processes whose binary is named `program` and that run in `dir`.
std::vector<pid_t> ProcessesOf(const std::string& program, const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    if (error || exe.filename() != program) continue;
    if (fs::read_symlink(entry.path() / "cwd", error) == fs::canonical(dir)) found.push_back(std::stoi(name));
  }
  return found;
}

// The image libraries among the files a process has mapped.
std::set<std::string> ImageLibrariesOf(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> found;
  for (std::string line; std::getline(maps, line);)
    for (const char* library : {"libchafa", "libglib", "libstb", "libpcre2"})
      if (line.find(std::string("/") + library) != std::string::npos) found.insert(library);
  return found;
}

// The panel never loads the libraries that decode images and make cells:
// at F3 its preview program does, for as long as the show lasts.
TEST_F(PreviewTerminal, ThePanelLoadsNoImageLibraryItsPreviewProgramLoadsThemForTheShow) {
  dir.Write("ball.ppm", testing_support::PpmImage(16, 8, testing_support::HalfRedHalfBlue(16)));
  dir.Write("ORVALENT.LOG", "Run 1 of 1\r\nOutput:\r\nEnded: exit status 0, after 1.00 s\r\nImage: ball.ppm\r\n\r\n");
  Launch("", dir.path());
  ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
  std::vector<pid_t> panel = ProcessesOf("orvalent", dir.path());
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(ImageLibrariesOf(panel[0]), std::set<std::string>{});
  S().Keys("F3");
  ASSERT_TRUE(WaitForCaption("ball.ppm  16x8  1/1")) << S().Dump();
  std::vector<pid_t> preview = ProcessesOf("orvalent-preview", dir.path());
  ASSERT_EQ(preview.size(), 1u);
  EXPECT_EQ(ImageLibrariesOf(preview[0]).count("libchafa"), 1u);
  EXPECT_EQ(ImageLibrariesOf(preview[0]).count("libglib"), 1u);
  EXPECT_EQ(ImageLibrariesOf(panel[0]), std::set<std::string>{});
  S().Keys("Escape");
  ASSERT_TRUE(S().WaitFor(IsPanel)) << S().Dump();
  EXPECT_TRUE(S().WaitFor([&](const term::TmuxSession&) { return ProcessesOf("orvalent-preview", dir.path()).empty(); }))
      << "the preview program outlived its show";
}

}  // namespace
