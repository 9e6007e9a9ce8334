// A band whose rows stand in its file as they are (PPM, TGA): a head, the
// rows one after another, a tail. Joining such bands copies bytes, so the
// joined file is the one povray writes, byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cluster/stitch_image.h"

namespace cluster {

class FileRowsBand : public BandImage {
 public:
  // `head`: the bytes before the rows, all taken from `bytes`; `rowBytes`:
  // each row's length, 0 where the rows are coded (ReadCodedRow reads them).
  FileRowsBand(BandBytes bytes, std::string head, size_t rowBytes, int width, int height, std::string kind,
               bool bottomFirst = false)
      : bytes_(std::move(bytes)), head_(std::move(head)), rowBytes_(rowBytes) {
    Describe(width, height, std::move(kind), bottomFirst);
  }
  std::string_view NextRow() override;
  void SkipRow() override;
  void ReadEnd() override { pixelsEnd_ = bytes_.Offset(); }
  void StartJoined(const plat::PutBytes& put) override;
  void JoinRow(std::string_view row) override;
  void EndJoined() override;
  // Reads every row and goes back to the first. Throws BandUnreadable.
  void CheckRows();

 protected:
  // One coded row's bytes, appended to row. Throws BandUnreadable.
  virtual void ReadCodedRow(BandBytes&, std::string&) {}
  // The joined file's trailer, made from this band's own, which followed
  // its rows at pixelsEnd, for rows that end at joinedEnd.
  virtual std::string JoinedTail(std::string tail, uint64_t /*pixelsEnd*/, uint64_t /*joinedEnd*/) const {
    return tail;
  }

 private:
  BandBytes bytes_;
  std::string head_;
  size_t rowBytes_;
  std::string row_;
  uint64_t pixelsEnd_ = 0, joinedEnd_ = 0;
  const plat::PutBytes* put_ = nullptr;
};

// Each format's words for a file whose rows end too soon.
extern const char kRowsEndEarly[];

}  // namespace cluster
