// A band whose rows stand in its file as they are (PPM, TGA): a head, the
// rows one after another, a tail. Joining such bands copies bytes, so the
// joined file is the one povray writes, byte for byte.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cluster/stitch_image.h"

namespace cluster {

class FileRowsBand : public BandImage {
 public:
  // Each row is {offset, length} in bytes, top row first, in file order
  // from pixelsBegin to pixelsEnd.
  using Span = std::pair<size_t, size_t>;
  FileRowsBand(std::string bytes, int width, int height, std::string kind, std::vector<Span> rows,
               size_t pixelsBegin, size_t pixelsEnd);
  std::string_view Row(int row) const override;
  std::string WithRows(const std::vector<std::string>& rows) const override;

 protected:
  std::string_view Head() const { return std::string_view(bytes_).substr(0, pixelsBegin_); }
  std::string_view Tail() const { return std::string_view(bytes_).substr(pixelsEnd_); }
  size_t PixelsEnd() const { return pixelsEnd_; }
  // The head and the pixel data as the rows give them, in the file's order
  // of rows, with room kept for a tail of tailSize bytes.
  std::string HeadAndPixels(const std::vector<std::string>& rows, size_t tailSize) const;

 private:
  std::string bytes_;
  std::vector<Span> rows_;
  size_t pixelsBegin_, pixelsEnd_;
  bool bottomFirst_;
};

}  // namespace cluster
