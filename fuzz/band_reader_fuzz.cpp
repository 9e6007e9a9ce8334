// The stitcher's band readers on any bytes: a hostile or truncated PNG, TGA
// or PPM is refused with a reason, or read row by row into a joined file
// that gives the same file again (PPM, TGA) or the same rows (PNG).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cluster/stitch_image.h"

namespace {

// The bytes as a file, as the stitcher opens its bands.
cluster::BandBytes AsBand(const std::string& bytes) {
  plat::UniqueFd fd(memfd_create("band", MFD_CLOEXEC));
  if (!fd || !plat::WriteAll(fd.get(), bytes) || lseek(fd.get(), 0, SEEK_SET) != 0) std::abort();
  return cluster::BandBytes(std::move(fd), bytes.size());
}

struct Read {
  std::vector<std::string> rows;
  std::string joined;
};

// Every row, then the file joined of this one band's rows.
Read ReadWhole(const std::string& bytes) {
  std::unique_ptr<cluster::BandImage> image = cluster::ReadBand(AsBand(bytes));
  if (image->Width() <= 0 || image->Height() <= 0) std::abort();
  Read r;
  for (int row = 0; row < image->Height(); ++row) r.rows.emplace_back(image->NextRow());
  image->ReadEnd();
  // The band keeps put until the joined file ends.
  const plat::PutBytes put = [&](std::string_view piece) {
    r.joined.append(piece);
    return true;
  };
  image->StartJoined(put);
  for (const std::string& row : r.rows) image->JoinRow(row);
  image->EndJoined();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Read first;
  try {
    first = ReadWhole(bytes);
  } catch (const cluster::BandUnreadable&) {
    return 0;
  }
  const bool png = bytes.compare(0, 4, "\x89PNG") == 0;
  if (!png && first.joined != bytes) std::abort();
  if (png && ReadWhole(first.joined).rows != first.rows) std::abort();
  return 0;
}
