#include "cluster/stitch_file_rows.h"

namespace cluster {

namespace {

// Far more than a TGA's extension area and footer, or anything povray
// writes after a file's rows; a tail is held whole to be written again.
constexpr size_t kMostTail = 1024 * 1024;

}  // namespace

const char kRowsEndEarly[] = "its pixel data ends before its last row";

std::string_view FileRowsBand::NextRow() {
  row_.clear();
  if (rowBytes_ == 0)
    ReadCodedRow(bytes_, row_);
  else if (!bytes_.Take(rowBytes_, row_))
    throw BandUnreadable(kRowsEndEarly);
  return row_;
}

void FileRowsBand::SkipRow() {
  if (rowBytes_ == 0)
    NextRow();
  else
    bytes_.Skip(rowBytes_);
}

void FileRowsBand::CheckRows() {
  const uint64_t pixelsBegin = bytes_.Offset();
  for (int row = 0; row < Height(); ++row) SkipRow();
  bytes_.SeekTo(pixelsBegin);
}

void FileRowsBand::StartJoined(const plat::PutBytes& put) {
  put_ = &put;
  Put(put, head_);
  joinedEnd_ = head_.size();
}

void FileRowsBand::JoinRow(std::string_view row) {
  Put(*put_, row);
  joinedEnd_ += row.size();
}

void FileRowsBand::EndJoined() {
  std::string tail;
  if (!bytes_.TakeRest(kMostTail, tail)) throw BandUnreadable("it holds more than 1 MiB after its last row");
  Put(*put_, JoinedTail(std::move(tail), pixelsEnd_, joinedEnd_));
}

}  // namespace cluster
