// The band images the stitcher joins: one reader for each format povray
// writes (PNG, TGA plain and run-length coded, PPM), each giving the rows of
// a band in the file's own coding and writing the same file again with
// other rows in place of its own. Only the stitcher's own program links
// these, so that the panel never loads an image library.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cluster {

// A file that is no band of a kind povray writes, or is cut short; what()
// says why.
struct BandUnreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BandImage {
 public:
  virtual ~BandImage() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // What the bands must share besides their size: "8-bit RGB PNG".
  const std::string& Kind() const { return kind_; }
  // Row 0 is the image's top row, as povray numbers rows.
  virtual std::string_view Row(int row) const = 0;
  // This band's file with `rows` (each in the coding Row gives, top first)
  // in place of its own: the same header, metadata and trailer.
  virtual std::string WithRows(const std::vector<std::string>& rows) const = 0;

 protected:
  void Describe(int width, int height, std::string kind) {
    width_ = width;
    height_ = height;
    kind_ = std::move(kind);
  }

 private:
  int width_ = 0, height_ = 0;
  std::string kind_;
};

// The band in `bytes`, of whichever format they begin with. Throws
// BandUnreadable.
std::unique_ptr<BandImage> ReadBand(std::string bytes);

std::unique_ptr<BandImage> ReadPngBand(std::string bytes);
std::unique_ptr<BandImage> ReadTgaBand(std::string bytes);
std::unique_ptr<BandImage> ReadPpmBand(std::string bytes);

}  // namespace cluster
