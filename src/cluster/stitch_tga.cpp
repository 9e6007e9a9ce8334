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
  TgaBand(BandBytes bytes, std::string head, size_t rowBytes, int width, int height, std::string kind,
          bool bottomFirst, uint32_t pixelBytes)
      : FileRowsBand(std::move(bytes), std::move(head), rowBytes, width, height, std::move(kind), bottomFirst),
        pixelBytes_(pixelBytes) {}

 protected:
  // Whole packets of a row's pixels.
  void ReadCodedRow(BandBytes& bytes, std::string& row) override {
    uint32_t pixels = 0;
    while (pixels < static_cast<uint32_t>(Width())) {
      if (!bytes.Take(1, row)) throw BandUnreadable(kRowsEndEarly);
      const unsigned char packet = static_cast<unsigned char>(row.back());
      const uint32_t count = (packet & 0x7f) + 1u;
      if (!bytes.Take(packet & 0x80 ? pixelBytes_ : count * pixelBytes_, row)) throw BandUnreadable(kRowsEndEarly);
      pixels += count;
    }
    if (pixels != static_cast<uint32_t>(Width())) throw BandUnreadable("a run of its pixels goes on past the end of a row");
  }

  // Offsets that pointed past the pixel data move by what the coded rows grew.
  std::string JoinedTail(std::string tail, uint64_t pixelsEnd, uint64_t joinedEnd) const override {
    auto move = [&](size_t at) {
      uint32_t offset = Get(tail, at, 4);
      if (offset >= pixelsEnd) Put32(tail, at, static_cast<uint32_t>(offset - pixelsEnd + joinedEnd));
    };
    if (tail.size() < kFooterSize ||
        std::memcmp(tail.data() + tail.size() - 18, kFooterSignature, sizeof kFooterSignature) != 0)
      return tail;
    const size_t footer = tail.size() - kFooterSize;
    const uint32_t extension = Get(tail, footer, 4);
    if (extension >= pixelsEnd && extension - pixelsEnd + kExtensionSize <= footer)
      for (size_t at : kExtensionOffsets) move(extension - pixelsEnd + at);
    move(footer);
    move(footer + 4);
    return tail;
  }

 private:
  uint32_t pixelBytes_;
};

}  // namespace

std::unique_ptr<BandImage> ReadTgaBand(BandBytes bytes, std::string start) {
  std::string head = std::move(start);
  if (head.size() < kHeaderSize && !bytes.Take(kHeaderSize - head.size(), head)) throw BandUnreadable(kNoBand);
  std::string_view b(head);
  const unsigned idLength = Get(b, 0, 1), colourMapType = Get(b, 1, 1), type = Get(b, 2, 1);
  const uint32_t width = Get(b, 12, 2), height = Get(b, 14, 2), bits = Get(b, 16, 1);
  const unsigned descriptor = Get(b, 17, 1);
  if (colourMapType != 0 || (type != 2 && type != 10) || (bits != 24 && bits != 32))
    throw BandUnreadable(kNoBand);
  if (descriptor & 0xc0) throw BandUnreadable("its TGA rows are interleaved");
  if (width == 0 || height == 0) throw BandUnreadable("its TGA has no pixels");
  const bool coded = type == 10, topFirst = descriptor & 0x20;
  const uint32_t pixelBytes = bits / 8;
  if (!bytes.Take(idLength, head)) throw BandUnreadable(kRowsEndEarly);
  const size_t rowBytes = coded ? 0 : size_t{width} * pixelBytes;
  if (!coded && (bytes.Size() - head.size()) / rowBytes < height) throw BandUnreadable(kRowsEndEarly);
  std::string kind = std::to_string(bits) + "-bit " + (coded ? "run-length coded" : "uncoded") + " TGA, " +
                     (topFirst ? "top" : "bottom") + " row first";
  auto band = std::make_unique<TgaBand>(std::move(bytes), std::move(head), rowBytes, static_cast<int>(width),
                                        static_cast<int>(height), std::move(kind), !topFirst, pixelBytes);
  // Coded rows are of any length: a band cut short is found before the
  // join starts, as an uncoded one is by its size.
  if (coded) band->CheckRows();
  return band;
}

}  // namespace cluster
