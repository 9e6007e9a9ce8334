/*
 * Chooses a band's reader by the file's first bytes, at most eight, and passes them on because
 * they are already taken.
 */
#include "cluster/stitch_image.h"

namespace cluster {

namespace {

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

}  // namespace

std::unique_ptr<BandImage> ReadBand(BandBytes bytes) {
  std::string start;
  bytes.Take(std::min<uint64_t>(bytes.Size(), kPngSignature.size()), start);
  if (start == kPngSignature) return ReadPngBand(std::move(bytes), std::move(start));
  if (start.size() >= 2 && start[0] == 'P' && (start[1] == '5' || start[1] == '6'))
    return ReadPpmBand(std::move(bytes), std::move(start));
  // TGA has no signature at its start, so whatever is left goes here.
  return ReadTgaBand(std::move(bytes), std::move(start));
}

}  // namespace cluster
