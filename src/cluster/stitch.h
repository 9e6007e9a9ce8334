// Joining the bands of a scene, each a full-size image in which povray
// rendered only some rows (+SR/+ER), into the file one run of the same
// command line writes: the same format, and byte for byte where the format
// leaves nothing to the coder (PPM, TGA); PNG is coded again as povray's
// libpng codes it.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace cluster {

// A band's file and the rows povray rendered in it, 1-based and inclusive
// as +SR and +ER give them.
struct BandFile {
  std::string path;
  long firstRow = 0, lastRow = 0;
};

// What keeps the bands from being joined, or the output from being written;
// what() is one line.
struct StitchRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes output whole, through a temporary file renamed into place, from
// each band's rows, read and written a row at a time: the memory it takes
// is a few rows whatever the image's height. Rows above and below every
// band come from the first band; bands that leave a row between them, or
// share one, are refused. Throws StitchRefused, output left as it was.
void Stitch(const std::string& output, const std::vector<BandFile>& bands);

}  // namespace cluster
