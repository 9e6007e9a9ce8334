/*
 * Fixed colour tables and the arithmetic between them; nothing is kept, so a result depends only
 * on its arguments.
 */
#include "platform/screen/palette.h"

namespace look {

namespace {

constexpr Rgb kTextMode[16] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},    {0, 170, 170},
                               {170, 0, 0},     {170, 0, 170},   {170, 85, 0},   {170, 170, 170},
                               {85, 85, 85},    {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
                               {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};

// Swaps the red and blue bits and keeps green and bright: 3 becomes 6 and 6 becomes 3, so the
// table is its own inverse.
constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

Rgb TextModeRgb(int n) { return kTextMode[n & 15]; }

Rgb XtermFixedRgb(int index) {
  if (index < 232) {
    int k = index - 16;
    // Blue varies fastest: index 110 gives k = 94, so levels 2, 3 and 4, which is (135,175,215).
    return {kCubeLevels[k / 36], kCubeLevels[k / 6 % 6], kCubeLevels[k % 6]};
  }
  auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

int Nearest256(Rgb colour) {
  int best = 16;
  // On a tie the lower index stays.
  for (int index = 17; index < 256; ++index)
    if (DistanceSquared(XtermFixedRgb(index), colour) < DistanceSquared(XtermFixedRgb(best), colour)) best = index;
  return best;
}

int AnsiNumber(int n) { return kAnsi[n & 15]; }

}  // namespace look
