// TGA as povray writes it: true colour, 24 bits (32 with alpha), plain or
// run-length coded, top row first, then an extension area (the render
// date, the renderer) and the footer that points at it. Each coded row is
// a whole number of packets, so a row's bytes are the same in a band as in
// a single run's file; only the footer's offsets move with the coded size.
#include <cstdint>
#include <cstring>

#include "cluster/stitch_file_rows.h"

namespace cluster {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr size_t kFooterSize = 26;
constexpr char kNoBand[] = "it is neither a PNG, a PPM nor a 24- or 32-bit true-colour TGA";
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";
// Offsets within the extension area of what may lie after the pixel data:
// the colour correction table, the postage stamp, the scan line table.
constexpr size_t kExtensionOffsets[] = {482, 486, 490};
constexpr size_t kExtensionSize = 495;

uint32_t Get(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

class TgaBand : public FileRowsBand {
 public:
  using FileRowsBand::FileRowsBand;

  std::string WithRows(const std::vector<std::string>& rows) const override {
    std::string_view tail = Tail();
    std::string file = HeadAndPixels(rows, tail.size());
    const size_t newEnd = file.size();
    file += tail;
    // Offsets that pointed past the pixel data move by what the coded rows grew.
    auto move = [&](size_t at) {
      uint32_t offset = Get(file, at, 4);
      if (offset >= PixelsEnd()) Put32(file, at, static_cast<uint32_t>(offset - PixelsEnd() + newEnd));
    };
    if (tail.size() < kFooterSize ||
        std::memcmp(tail.data() + tail.size() - 18, kFooterSignature, sizeof kFooterSignature) != 0)
      return file;
    const size_t footer = file.size() - kFooterSize;
    uint32_t extension = Get(file, footer, 4);
    if (extension >= PixelsEnd() && extension - PixelsEnd() + kExtensionSize <= tail.size() - kFooterSize)
      for (size_t at : kExtensionOffsets) move(extension - PixelsEnd() + newEnd + at);
    move(footer);
    move(footer + 4);
    return file;
  }
};

// The bytes of one coded row from `at`: whole packets of `width` pixels.
size_t CodedRowEnd(std::string_view b, size_t at, uint32_t width, uint32_t pixelBytes) {
  uint32_t pixels = 0;
  while (pixels < width) {
    if (at >= b.size()) throw BandUnreadable("its pixel data ends before its last row");
    unsigned char packet = static_cast<unsigned char>(b[at++]);
    uint32_t count = (packet & 0x7f) + 1u;
    size_t data = packet & 0x80 ? pixelBytes : count * pixelBytes;
    if (data > b.size() - at) throw BandUnreadable("its pixel data ends before its last row");
    at += data;
    pixels += count;
  }
  if (pixels != width) throw BandUnreadable("a run of its pixels goes on past the end of a row");
  return at;
}

}  // namespace

std::unique_ptr<BandImage> ReadTgaBand(std::string bytes) {
  std::string_view b(bytes);
  if (b.size() < kHeaderSize) throw BandUnreadable(kNoBand);
  const unsigned idLength = Get(b, 0, 1), colourMapType = Get(b, 1, 1), type = Get(b, 2, 1);
  const uint32_t width = Get(b, 12, 2), height = Get(b, 14, 2), bits = Get(b, 16, 1);
  const unsigned descriptor = Get(b, 17, 1);
  if (colourMapType != 0 || (type != 2 && type != 10) || (bits != 24 && bits != 32))
    throw BandUnreadable(kNoBand);
  if (descriptor & 0xc0) throw BandUnreadable("its TGA rows are interleaved");
  if (width == 0 || height == 0) throw BandUnreadable("its TGA has no pixels");
  const bool coded = type == 10, topFirst = descriptor & 0x20;
  const uint32_t pixelBytes = bits / 8;
  const size_t pixelsBegin = kHeaderSize + idLength;
  if (pixelsBegin > b.size()) throw BandUnreadable("its pixel data ends before its last row");
  std::vector<FileRowsBand::Span> rows(height);
  size_t at = pixelsBegin;
  for (uint32_t fileRow = 0; fileRow < height; ++fileRow) {
    size_t end = coded ? CodedRowEnd(b, at, width, pixelBytes) : at + size_t{width} * pixelBytes;
    if (end > b.size()) throw BandUnreadable("its pixel data ends before its last row");
    rows[topFirst ? fileRow : height - 1 - fileRow] = {at, end - at};
    at = end;
  }
  std::string kind = std::to_string(bits) + "-bit " + (coded ? "run-length coded" : "uncoded") + " TGA, " +
                     (topFirst ? "top" : "bottom") + " row first";
  return std::make_unique<TgaBand>(std::move(bytes), static_cast<int>(width), static_cast<int>(height),
                                   std::move(kind), std::move(rows), pixelsBegin, at);
}

}  // namespace cluster
