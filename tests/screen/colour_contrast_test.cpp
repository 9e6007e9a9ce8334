// The contrast of the scene's kinds against the editor's brown, from the
// palettes each depth really paints with: the true text-mode colours
// (direct), their nearest of xterm's fixed 256, and xterm's own 16 (16 and
// 8 colours, where brown is its colour 3, (205,205,0)). docs/colours.md
// holds the same figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/screen/colour_depth.h"
#include "platform/screen/palette.h"
#include "support/grid_cells.h"

namespace {

using look::Cell;
using look::Depth;
using look::Rgb;
using look::ShownLook;
using plat::SceneKind;

constexpr uint8_t kBrown = 6;

// xterm's default ANSI colours 0-15, as most terminals' palettes have them
// near enough (kitty's 3 is (206,203,0)).
constexpr Rgb kXterm16[16] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                              {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                              {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                              {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// How a terminal of the depth paints the text-mode colour n: with 8
// colours, xterm shows bold text in the bright colour.
Rgb Painted(int n, bool bold, Depth depth) {
  switch (depth) {
    case Depth::Direct: return look::TextModeRgb(n);
    case Depth::Palette256: return look::XtermFixedRgb(look::Nearest256(look::TextModeRgb(n)));
    case Depth::Sixteen: return kXterm16[look::AnsiNumber(n)];
    default: return kXterm16[look::AnsiNumber(n) + (bold ? 8 : 0)];
  }
}

// WCAG's relative luminance and contrast ratio.
double Luminance(Rgb c) {
  auto linear = [](int v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(Rgb a, Rgb b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Text(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

const char* kColourNames[16] = {"black",     "blue",        "green",      "cyan",
                                "red",       "magenta",     "brown",      "light grey",
                                "dark grey", "light blue",  "light green", "light cyan",
                                "light red", "light magenta", "yellow",   "white"};

struct Depthed {
  Depth depth;
  const char* name;
};
const Depthed kDepths[] = {{Depth::Direct, "direct"},
                           {Depth::Palette256, "256"},
                           {Depth::Sixteen, "16"},
                           {Depth::Eight, "8"}};

struct Face {
  const char* name;
  Cell cell;
};
std::vector<Face> SceneFaces() {
  std::vector<Face> faces = {{"text", Cell{U'x', 0, kBrown}}};
  const std::pair<const char*, SceneKind> kinds[] = {{"comment", SceneKind::Comment},
                                                     {"string", SceneKind::String},
                                                     {"directive", SceneKind::Directive},
                                                     {"keyword", SceneKind::Keyword},
                                                     {"number", SceneKind::Number}};
  for (const auto& [name, kind] : kinds) faces.push_back({name, Cell{U'x', look::SceneColour(kind), kBrown}});
  return faces;
}

// One row of the document's table: depth, face, look, foreground,
// background, ratio.
std::string Row(const Depthed& d, const char* face, const ShownLook& shown, double ratio) {
  Rgb fore = Painted(shown.fore, shown.bold, d.depth), back = Painted(shown.back, false, d.depth);
  std::string look = kColourNames[shown.fore];
  if (shown.bold) look += ", bold";
  if (shown.underline) look += ", underlined";
  char figure[16];
  std::snprintf(figure, sizeof figure, "%.2f", ratio);
  return "| " + std::string(d.name) + " | " + face + " | " + look + " | " + Text(fore) + " | " + Text(back) + " | " +
         figure + " |";
}

std::string ColoursDocument() {
  std::ifstream in(std::string(ORVALENT_FIXTURES) + "/../../docs/colours.md");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ColourContrast, EveryKindOfTheSceneReadsAtThreeToOneOnTheBrownAndStaysApartInEveryDepth) {
  const std::string doc = ColoursDocument();
  ASSERT_FALSE(doc.empty()) << "docs/colours.md";
  for (const Depthed& d : kDepths) {
    SCOPED_TRACE(d.name);
    std::vector<ShownLook> seen;
    for (const Face& f : SceneFaces()) {
      ShownLook shown = look::InDepth(f.cell, d.depth);
      double ratio = Contrast(Painted(shown.fore, shown.bold, d.depth), Painted(shown.back, false, d.depth));
      EXPECT_GE(ratio, 3.0) << f.name;
      for (const ShownLook& other : seen) EXPECT_FALSE(other == shown) << f.name << " looks like another kind";
      seen.push_back(shown);
      std::string row = Row(d, f.name, shown, ratio);
      EXPECT_NE(doc.find(row), std::string::npos) << "docs/colours.md lacks the row\n" << row;
    }
  }
}

// The panel's Browse button is black on light blue: urxvt's own 16 colours
// make that pure blue (0,0,255) at 2.4:1; the true colour reads.
TEST(ColourContrast, BlackOnLightBlueReadsWithTrueColours) {
  const std::string doc = ColoursDocument();
  for (const Depthed& d : kDepths) {
    ShownLook shown = look::InDepth(Cell{U'x', 0, 9}, d.depth);
    double ratio = Contrast(Painted(shown.fore, shown.bold, d.depth), Painted(shown.back, false, d.depth));
    EXPECT_GE(ratio, 3.0) << d.name;
    std::string row = Row(d, "Browse", shown, ratio);
    EXPECT_NE(doc.find(row), std::string::npos) << "docs/colours.md lacks the row\n" << row;
  }
}

}  // namespace
