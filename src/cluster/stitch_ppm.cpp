// PPM as povray writes it: "P6" (or "P5" for grey), comment lines with the
// renderer and the render date, width, height and the largest sample value,
// one blank, then the rows top first, two bytes a sample (high byte first)
// when that value passes 255, and always in a grey one.
#include <climits>
#include <cstdint>

#include "cluster/stitch_file_rows.h"

namespace cluster {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The next number of the header, after blanks and comments; `at` moves past it.
uint64_t HeaderNumber(std::string_view b, size_t& at, const char* what) {
  for (;;) {
    while (at < b.size() && Blank(b[at])) ++at;
    if (at >= b.size() || b[at] != '#') break;
    while (at < b.size() && b[at] != '\n' && b[at] != '\r') ++at;
  }
  if (at >= b.size() || b[at] < '0' || b[at] > '9')
    throw BandUnreadable(std::string("its PPM header has no ") + what);
  uint64_t n = 0;
  for (; at < b.size() && b[at] >= '0' && b[at] <= '9'; ++at) {
    n = n * 10 + static_cast<uint64_t>(b[at] - '0');
    if (n > INT_MAX) throw BandUnreadable(std::string("its PPM ") + what + " is too large");
  }
  if (n == 0) throw BandUnreadable(std::string("its PPM ") + what + " is 0");
  return n;
}

// Enough for any header with its comments; the bytes read past it are read
// again as the rows.
constexpr size_t kMostHeader = 4096;

}  // namespace

std::unique_ptr<BandImage> ReadPpmBand(BandBytes bytes, std::string start) {
  std::string head = std::move(start);
  bytes.Take(kMostHeader - head.size(), head);
  std::string_view b(head);
  if (b.size() < 2 || b[0] != 'P' || (b[1] != '5' && b[1] != '6'))
    throw BandUnreadable("it is not a binary PPM or PGM");
  const bool grey = b[1] == '5';
  size_t at = 2;
  uint64_t width = HeaderNumber(b, at, "width");
  uint64_t height = HeaderNumber(b, at, "height");
  uint64_t maxValue = HeaderNumber(b, at, "largest value");
  if (maxValue > 65535) throw BandUnreadable("its PPM samples pass 16 bits");
  if (at >= b.size() || !Blank(b[at])) throw BandUnreadable("its PPM header does not end in a blank");
  const size_t pixelsBegin = at + 1;
  uint64_t rowBytes = width * (grey ? 1 : 3) * (maxValue > 255 ? 2 : 1);
  // povray 3.7 writes a grey PPM's samples in two bytes whatever its largest
  // value says: a file that holds exactly twice the rows is read that way.
  const uint64_t left = bytes.Size() - pixelsBegin;
  if (grey && maxValue <= 255 && left % (2 * rowBytes) == 0 && left / (2 * rowBytes) == height) rowBytes *= 2;
  if (height > left / rowBytes) throw BandUnreadable(kRowsEndEarly);
  std::string kind = std::string(grey ? "grey" : "RGB") + " PPM with samples up to " + std::to_string(maxValue);
  head.resize(pixelsBegin);
  bytes.SeekTo(pixelsBegin);
  return std::make_unique<FileRowsBand>(std::move(bytes), std::move(head), rowBytes, static_cast<int>(width),
                                        static_cast<int>(height), std::move(kind));
}

}  // namespace cluster
