/*
 * Chooses a band's reader by its first bytes. TGA has no signature at its start, so its reader
 * gets whatever is neither PNG nor "P5"/"P6".
 */
#include "cluster/stitch_image.h"

namespace cluster {

namespace {

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

}  // namespace

std::unique_ptr<BandImage> ReadBand(std::string bytes) {
  if (bytes.compare(0, kPngSignature.size(), kPngSignature) == 0) return ReadPngBand(std::move(bytes));
  if (bytes.size() >= 2 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6'))
    return ReadPpmBand(std::move(bytes));
  return ReadTgaBand(std::move(bytes));
}

}  // namespace cluster
