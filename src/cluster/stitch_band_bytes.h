// A band's file read from its start a buffer at a time, so that a band of
// any size costs the stitcher the same few pages of memory.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/unique_fd.h"

namespace cluster {

class BandBytes {
 public:
  BandBytes(plat::UniqueFd fd, uint64_t size) : fd_(std::move(fd)), size_(size) {}
  // The file's size when it was opened.
  uint64_t Size() const { return size_; }
  // How many bytes were taken or skipped.
  uint64_t Offset() const { return offset_; }
  // The next n bytes, appended to out or copied to to; false where the file
  // ends first. Throws BandUnreadable where reading fails.
  bool Take(size_t n, std::string& out);
  bool Take(size_t n, unsigned char* to);
  // Passes n bytes by unread, as far as the file goes.
  void Skip(uint64_t n);
  // Goes on from `offset` bytes into the file, before or after the bytes taken.
  void SeekTo(uint64_t offset);
  // Everything left, where that is at most `limit` bytes; false otherwise.
  bool TakeRest(size_t limit, std::string& out);

 private:
  // Refills the buffer; false at the file's end.
  bool Fill();
  // The next n bytes handed to part a buffer's worth at a time.
  bool TakeInParts(size_t n, const std::function<void(const char*, size_t)>& part);

  plat::UniqueFd fd_;
  uint64_t size_;
  uint64_t offset_ = 0;
  std::string buffer_ = std::string(64 * 1024, '\0');
  size_t at_ = 0, end_ = 0;
};

}  // namespace cluster
