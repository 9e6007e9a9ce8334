#include "platform/screen/colour_depth.h"

#include <iterator>

namespace look {

namespace {

// With 8 colours a bright background falls to its dark one; white would
// fall to the light grey of the forms, so white fields take cyan instead.
int EightColourBack(int back) { return back == 15 ? 3 : back % 8; }

// Blue and red are dark in every terminal's 8 colours: black or dark grey
// text on them, readable on their bright forms, is not on these.
bool DarkGround(int back) { return back == 1 || back == 4; }

// The scene kinds on the editor's brown, in the order of plat::SceneKind
// after Text. The true brown (170,85,0) is dark: only white, yellow, light
// cyan and light green read at 3:1 on it, so keywords are white in bold
// and numbers white. The terminals' ANSI brown is a bright yellow, (205,205,0)
// in xterm: only black, blue and red read on it, and bold would turn them
// into their bright forms, so underlining parts the kinds. The figures are
// in docs/colours.md, and a test computes them.
struct SceneLook {
  int fore;
  bool bold, underline;
};
constexpr SceneLook kOnTrueBrown[5] = {
    {11, false, false},  // comment: light cyan
    {10, false, false},  // string: light green
    {14, false, false},  // directive: yellow
    {15, true, false},   // keyword: white, bold
    {15, false, false},  // number: white
};
constexpr SceneLook kOnAnsiBrown[5] = {
    {1, false, false},  // comment: blue
    {4, false, true},   // string: red, underlined
    {1, false, true},   // directive: blue, underlined
    {4, false, false},  // keyword: red
    {0, false, true},   // number: black, underlined
};

ShownLook SceneInDepth(const Cell& cell, Depth depth) {
  const SceneLook* looks = depth == Depth::Palette256 || depth == Depth::Direct ? kOnTrueBrown : kOnAnsiBrown;
  const SceneLook& l = looks[static_cast<size_t>(cell.fore - kFirstSceneColour) % std::size(kOnTrueBrown)];
  return {l.fore, depth == Depth::Eight ? EightColourBack(cell.back) : cell.back, l.bold, false, l.underline};
}

}  // namespace

Depth DepthFor(int colours, std::string_view noColor) {
  if (colours <= 0 || !noColor.empty()) return Depth::None;
  if (colours > 256) return Depth::Direct;
  if (colours == 256) return Depth::Palette256;
  return colours >= 16 ? Depth::Sixteen : Depth::Eight;
}

ShownLook InDepth(const Cell& cell, Depth depth) {
  if (depth == Depth::None)
    return {kTerminalColour, kTerminalColour, false, cell.standout == Cell::Reversed,
            cell.standout == Cell::Underlined};
  if (cell.fore >= kFirstSceneColour) return SceneInDepth(cell, depth);
  if (depth != Depth::Eight) return {cell.fore, cell.back};
  int back = EightColourBack(cell.back), fore = cell.fore % 8;
  bool bold = cell.fore >= 8;
  if ((cell.fore == 0 || cell.fore == 8) && DarkGround(back)) {
    fore = 7;
    bold = false;
  }
  if (fore == back) fore = back == 0 ? 7 : 0;  // never text in the colour of its ground
  return {fore, back, bold};
}

}  // namespace look
