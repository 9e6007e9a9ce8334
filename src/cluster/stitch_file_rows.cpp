/*
 * Keeps the band's file whole and finds rows as spans in it; a new file is the old head, the given
 * rows and the old tail put together.
 */
#include "cluster/stitch_file_rows.h"

namespace cluster {

// bottomFirst_ reads the member rows_, which is declared before it and so already filled. Top row
// at offset 318 and the next at 18 means bottom first; a single row counts as top first.
FileRowsBand::FileRowsBand(std::string bytes, int width, int height, std::string kind,
                           std::vector<Span> rows, size_t pixelsBegin, size_t pixelsEnd)
    : bytes_(std::move(bytes)),
      rows_(std::move(rows)),
      pixelsBegin_(pixelsBegin),
      pixelsEnd_(pixelsEnd),
      bottomFirst_(rows_.size() > 1 && rows_[0].first > rows_[1].first) {
  Describe(width, height, std::move(kind));
}

// The view points into bytes_ and is good only as long as this band lives.
std::string_view FileRowsBand::Row(int row) const {
  const Span& span = rows_[row];
  return std::string_view(bytes_).substr(span.first, span.second);
}

std::string FileRowsBand::HeadAndPixels(const std::vector<std::string>& rows, size_t tailSize) const {
  size_t size = pixelsBegin_ + tailSize;
  for (const std::string& row : rows) size += row.size();
  std::string file;
  file.reserve(size);
  file += Head();
  if (bottomFirst_)
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) file += *row;
  else
    for (const std::string& row : rows) file += row;
  return file;
}

std::string FileRowsBand::WithRows(const std::vector<std::string>& rows) const {
  std::string file = HeadAndPixels(rows, Tail().size());
  file += Tail();
  return file;
}

}  // namespace cluster
