/*
 * Joins bands in memory: the first band sets the size and kind and gives a starting copy of every
 * row, then each later band is read, compared with it and its rows copied over. The output is
 * replaced only after every band has passed, and a band that cannot be read or joined, or an
 * output that cannot be written, ends in StitchRefused.
 */
#include "cluster/stitch.h"

#include <cstdint>
#include <memory>

#include "cluster/stitch_image.h"
#include "platform/files/files.h"

namespace cluster {

namespace {

std::string Described(const BandImage& image) {
  return std::to_string(image.Width()) + "x" + std::to_string(image.Height()) + " " + image.Kind();
}

// Keeps StitchRefused's message on one line when the failure text from ReplaceFile has line
// breaks.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::unique_ptr<BandImage> ReadBandFile(const std::string& path) {
  plat::ReadResult read = plat::ReadFile(path, SIZE_MAX / 2);
  if (read.missing) throw StitchRefused("band " + path + " is missing");
  if (!read.bytes) throw StitchRefused("cannot read band " + path + ": " + read.reason);
  try {
    return ReadBand(std::move(*read.bytes));
  } catch (const BandUnreadable& e) {
    throw StitchRefused("band " + path + " cannot be joined: " + e.what());
  }
}

}  // namespace

void Stitch(const std::string& output, const std::vector<BandFile>& bands) {
  if (bands.empty()) throw StitchRefused("no bands to join");
  std::unique_ptr<BandImage> first = ReadBandFile(bands[0].path);
  // Holds copies, because Row only gives a view into its image and each later band is freed at the
  // end of its turn in the loop.
  std::vector<std::string> rows(static_cast<size_t>(first->Height()));
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = first->Row(static_cast<int>(row));
  for (size_t i = 0; i < bands.size(); ++i) {
    const BandFile& band = bands[i];
    if (band.lastRow < band.firstRow)
      throw StitchRefused("band " + band.path + ": its first row " + std::to_string(band.firstRow) +
                          " comes after its last row " + std::to_string(band.lastRow));
    if (band.firstRow < 1 || band.lastRow > first->Height())
      throw StitchRefused("band " + band.path + ": rows " + std::to_string(band.firstRow) + " to " +
                          std::to_string(band.lastRow) + " are not within the image's " +
                          std::to_string(first->Height()) + " rows");
    // The first band is already loaded and its rows are in place, so for it only the row range
    // above is checked.
    std::unique_ptr<BandImage> image = i == 0 ? nullptr : ReadBandFile(band.path);
    if (image && (image->Width() != first->Width() || image->Height() != first->Height() ||
                  image->Kind() != first->Kind()))
      throw StitchRefused("band " + band.path + " is a " + Described(*image) + ", but the first band " +
                          bands[0].path + " is a " + Described(*first));
    if (!image) continue;
    // From 1-based inclusive to 0-based: rows 11 to 20 fill indices 10 to 19.
    for (long row = band.firstRow - 1; row < band.lastRow; ++row)
      rows[static_cast<size_t>(row)] = image->Row(static_cast<int>(row));
  }
  std::string file;
  try {
    file = first->WithRows(rows);
  } catch (const BandUnreadable& e) {
    throw StitchRefused("cannot make " + output + ": " + e.what());
  }
  std::string failure = plat::ReplaceFile(output, file);
  if (!failure.empty()) throw StitchRefused("cannot write " + output + ": " + OneLine(failure));
}

}  // namespace cluster
