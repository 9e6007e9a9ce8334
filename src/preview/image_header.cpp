#include "preview/image_header.h"

#include <cstdint>
#include <optional>

namespace preview {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Nine digits are more than any size the decoder takes.
constexpr size_t kMostDigits = 9;

struct PnmHeader {
  bool tooLong = false;
  long long width = 0, height = 0, maxValue = 0;
  int channels = 0;
  size_t pixelsAt = 0;  // after the one blank that ends the header
};

// The header of a binary PGM (P5) or PPM (P6); none for any other file.
std::optional<PnmHeader> ReadPnmHeader(std::string_view b) {
  if (b.size() < 2 || b[0] != 'P' || (b[1] != '5' && b[1] != '6')) return std::nullopt;
  PnmHeader h;
  h.channels = b[1] == '6' ? 3 : 1;
  long long* numbers[] = {&h.width, &h.height, &h.maxValue};
  size_t i = 2;
  for (long long* number : numbers) {
    for (;;) {
      while (i < b.size() && Blank(b[i])) ++i;
      if (i >= b.size() || b[i] != '#') break;
      while (i < b.size() && b[i] != '\n' && b[i] != '\r') ++i;
    }
    size_t digits = 0;
    for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i, ++digits)
      if (digits < kMostDigits) *number = *number * 10 + (b[i] - '0');
    if (digits > kMostDigits) h.tooLong = true;
  }
  h.pixelsAt = i + 1;
  return h;
}

const std::string_view kPng("\x89PNG\r\n\x1a\n", 8);

uint64_t BigEndian32(std::string_view b, size_t at) {
  uint64_t n = 0;
  for (size_t k = 0; k < 4; ++k) n = n << 8 | static_cast<unsigned char>(b[at + k]);
  return n;
}

constexpr size_t kTgaHeader = 18;

// The most pixels the bytes can hold.
uint64_t MostPixels(std::string_view b, ImageFormat format) {
  if (format == ImageFormat::Png) {
    if (b.size() < 29) return 0;
    int depth = static_cast<unsigned char>(b[24]), type = b[25];
    int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
    uint64_t bits = static_cast<uint64_t>(depth > 0 ? depth : 1) * static_cast<uint64_t>(channels);
    return static_cast<uint64_t>(b.size()) * 1032 * 8 / bits;
  }
  if (std::optional<PnmHeader> h = ReadPnmHeader(b)) {
    uint64_t sample = h->maxValue > 255 ? 2 : 1;
    uint64_t left = b.size() > h->pixelsAt ? b.size() - h->pixelsAt : 0;
    return left / (sample * static_cast<uint64_t>(h->channels));
  }
  // A TGA: its header, its identification field, then the pixels.
  size_t at = kTgaHeader + static_cast<unsigned char>(b[0]);
  uint64_t pixelBytes = static_cast<unsigned char>(b[16]) / 8;
  uint64_t left = b.size() > at ? b.size() - at : 0;
  return b[2] == 10 ? left / (1 + pixelBytes) * 128 : left / pixelBytes;
}

}  // namespace

ImageFormat FormatOf(std::string_view b) {
  if (b.substr(0, 8) == kPng) return ImageFormat::Png;
  if (ReadPnmHeader(b)) return ImageFormat::Pnm;
  // TGA has no mark of its own. Every other format the decoder knows has a
  // mark whose second byte is not 0, the TGA's colour map type here, so no
  // other decoder takes the file.
  if (b.size() >= kTgaHeader && b[1] == 0 && (b[2] == 2 || b[2] == 10) && (b[16] == 24 || b[16] == 32))
    return ImageFormat::Tga;
  return ImageFormat::None;
}

bool PnmNumberTooLong(std::string_view bytes) {
  std::optional<PnmHeader> h = ReadPnmHeader(bytes);
  return h && h->tooLong;
}

std::string HeaderLies(std::string_view bytes, int width, int height) {
  // The decoder makes room for a PNG chunk's claimed length before it reads it.
  for (size_t at = 8; bytes.substr(0, 8) == kPng && bytes.size() - at >= 8;) {
    uint64_t length = BigEndian32(bytes, at), left = bytes.size() - at - 8;
    if (length > left)
      return "a chunk of it claims " + std::to_string(length) + " bytes, more than the " + std::to_string(left) +
             " after it";
    if (left - length < 4) break;
    at += 8 + length + 4;
  }
  ImageFormat format = FormatOf(bytes);
  uint64_t claimed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (format == ImageFormat::None || claimed <= MostPixels(bytes, format)) return std::string();
  return "its header claims " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than its " +
         std::to_string(bytes.size()) + " bytes can hold";
}

}  // namespace preview
