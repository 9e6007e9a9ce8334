// Small images of known colours, written as the ray tracer's formats write
// them, and in a few formats it does not write: each pixel is red in the
// left half and blue in the right half unless `colour` says otherwise.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

using Colouring = std::function<Rgb(int x, int y)>;
// Red on the left half, blue on the right.
Colouring HalfRedHalfBlue(int width);

std::string PpmImage(int width, int height, const Colouring& colour);
// Uncompressed, or run-length coded as "+fc" writes it; rows bottom up.
std::string TgaImage(int width, int height, const Colouring& colour, bool runLength);
std::string PngImage(int width, int height, const Colouring& colour);
// Formats povray does not write, which the preview must refuse.
std::string BmpImage(int width, int height, const Colouring& colour);
std::string JpegImage(int width, int height, const Colouring& colour);
std::string GifImage();  // 1x1, red

}  // namespace testing_support
