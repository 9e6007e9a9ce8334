// The stitcher's band readers on any bytes: a hostile or truncated PNG, TGA
// or PPM is refused with a reason, or read into rows that, written back,
// give the same file (PPM, TGA) or the same rows (PNG).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cluster/stitch_image.h"

namespace {

std::vector<std::string> Rows(const cluster::BandImage& image) {
  std::vector<std::string> rows;
  for (int row = 0; row < image.Height(); ++row) rows.emplace_back(image.Row(row));
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<cluster::BandImage> image;
  try {
    image = cluster::ReadBand(bytes);
  } catch (const cluster::BandUnreadable&) {
    return 0;
  }
  if (image->Width() <= 0 || image->Height() <= 0) std::abort();
  std::vector<std::string> rows = Rows(*image);
  std::string again = image->WithRows(rows);
  const bool png = bytes.compare(0, 4, "\x89PNG") == 0;
  if (!png && again != bytes) std::abort();
  if (png && Rows(*cluster::ReadBand(again)) != rows) std::abort();
  return 0;
}
