// The band images the stitcher joins: one reader for each format povray
// writes (PNG, TGA plain and run-length coded, PPM), each reading a band's
// rows one at a time in the file's own order and coding, and writing the
// joined file row by row with the band's own head, metadata and trailer.
// No image is ever held whole. Only the stitcher's own program links these,
// so that the panel never loads an image library.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cluster/stitch_band_bytes.h"
#include "platform/files/files.h"

namespace cluster {

// A file that is no band of a kind povray writes, or is cut short, or that
// libpng could not write again; what() says why.
struct BandUnreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The joined file's writer stopped taking bytes; it knows why.
struct JoinStopped {};

class BandImage {
 public:
  virtual ~BandImage() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // What the bands must share besides their size: "8-bit RGB PNG".
  const std::string& Kind() const { return kind_; }
  // The file's rows run from the image's bottom row up (a TGA may).
  bool BottomFirst() const { return bottomFirst_; }

  // The file's next row, in the file's order and coding; valid until the
  // next call. Throws BandUnreadable.
  virtual std::string_view NextRow() = 0;
  // Passes the next row by, unread where the format allows.
  virtual void SkipRow() { NextRow(); }
  // After the last row: reads and checks what follows the rows.
  virtual void ReadEnd() = 0;

  // The joined file, written through put after this band: its head, then
  // each row as NextRow gives them, then (after this band's ReadEnd) its
  // trailer; put is kept, not copied, until then. Throws BandUnreadable, or
  // JoinStopped where put failed.
  virtual void StartJoined(const plat::PutBytes& put) = 0;
  virtual void JoinRow(std::string_view row) = 0;
  virtual void EndJoined() = 0;

 protected:
  void Describe(int width, int height, std::string kind, bool bottomFirst = false) {
    width_ = width;
    height_ = height;
    kind_ = std::move(kind);
    bottomFirst_ = bottomFirst;
  }
  // Hands bytes to put; throws JoinStopped where it fails.
  static void Put(const plat::PutBytes& put, std::string_view bytes) {
    if (!put(bytes)) throw JoinStopped();
  }

 private:
  int width_ = 0, height_ = 0;
  std::string kind_;
  bool bottomFirst_ = false;
};

// The band in `bytes`, of whichever format it begins with, read up to its
// first row. Throws BandUnreadable.
std::unique_ptr<BandImage> ReadBand(BandBytes bytes);

// Each reader is given the file's first bytes, already taken from `bytes`.
std::unique_ptr<BandImage> ReadPngBand(BandBytes bytes, std::string start);
std::unique_ptr<BandImage> ReadTgaBand(BandBytes bytes, std::string start);
std::unique_ptr<BandImage> ReadPpmBand(BandBytes bytes, std::string start);

}  // namespace cluster
