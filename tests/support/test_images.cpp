/*
 * Builds small image files in memory, asking a colour function for each pixel, with y counted from
 * the top. PPM and TGA are put together byte by byte, PNG, BMP and JPEG come from stb_image_write
 * through an appending callback, and the GIF is a fixed string.
 */
#include "support/test_images.h"

#include <stb_image_write.h>

#include <vector>

namespace testing_support {

namespace {

std::vector<unsigned char> RgbRows(int width, int height, const Colouring& colour) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb p = colour(x, y);
      pixels.insert(pixels.end(), {p.r, p.g, p.b});
    }
  return pixels;
}

// The library may deliver one image in several calls, so each piece is added to the string behind
// context.
void AppendTo(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

Colouring HalfRedHalfBlue(int width) {
  // Integer division gives an odd width's middle column to blue: of 5 columns, 0 and 1 are red, 2
  // to 4 blue.
  return [width](int x, int) { return x < width / 2 ? kRed : kBlue; };
}

std::string PpmImage(int width, int height, const Colouring& colour) {
  std::string out = "P6\n# test\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb p = colour(x, y);
      out += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
    }
  return out;
}

std::string TgaImage(int width, int height, const Colouring& colour, bool runLength) {
  // Header fields left zero mean no image ID, no colour map and an origin at the bottom left, so
  // the rows below must run from the last to the first.
  std::string out(18, '\0');
  out[2] = runLength ? 10 : 2;
  out[12] = static_cast<char>(width & 255);
  out[13] = static_cast<char>(width >> 8);
  out[14] = static_cast<char>(height & 255);
  out[15] = static_cast<char>(height >> 8);
  out[16] = 24;
  auto bgr = [](Rgb p) { return std::string{static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)}; };
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      // One pixel a packet: a run of one, as simple as the format allows.
      if (runLength) out += static_cast<char>(0x80);
      out += bgr(colour(x, y));
    }
  return out;
}

std::string PngImage(int width, int height, const Colouring& colour) {
  std::string out;
  stbi_write_png_to_func(AppendTo, &out, width, height, 3, RgbRows(width, height, colour).data(), width * 3);
  return out;
}

std::string BmpImage(int width, int height, const Colouring& colour) {
  std::string out;
  stbi_write_bmp_to_func(AppendTo, &out, width, height, 3, RgbRows(width, height, colour).data());
  return out;
}

std::string JpegImage(int width, int height, const Colouring& colour) {
  std::string out;
  stbi_write_jpg_to_func(AppendTo, &out, width, height, 3, RgbRows(width, height, colour).data(), 90);
  return out;
}

// The length is passed because the bytes contain zeros: without it the string would end after 7
// bytes, at the first of them.
std::string GifImage() {
  // GIF89a, 1x1, a global table of two colours (red, black), one image of
  // LZW code size 2: clear, index 0, end.
  return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                     35);
}

}  // namespace testing_support
