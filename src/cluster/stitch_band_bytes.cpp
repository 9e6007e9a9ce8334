/*
 * Hands out a file's bytes through one buffer, refilled by read when it runs dry. offset_ counts
 * what callers have consumed, while the descriptor stands ahead of it by the bytes still buffered.
 * A seek therefore has to set offset_ and empty the buffer together.
 */
#include "cluster/stitch_band_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cluster/stitch_image.h"

namespace cluster {

bool BandBytes::Fill() {
  at_ = end_ = 0;
  for (;;) {
    ssize_t n = read(fd_.get(), &buffer_[0], buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw BandUnreadable(std::string("reading it failed: ") + std::strerror(errno));
    end_ = static_cast<size_t>(n);
    return n > 0;
  }
}

bool BandBytes::TakeInParts(size_t n, const std::function<void(const char*, size_t)>& part) {
  while (n > 0) {
    // On a false return, the parts before the file's end have already been handed over and
    // counted.
    if (at_ == end_ && !Fill()) return false;
    const size_t size = std::min(n, end_ - at_);
    part(buffer_.data() + at_, size);
    at_ += size;
    offset_ += size;
    n -= size;
  }
  return true;
}

bool BandBytes::Take(size_t n, std::string& out) {
  return TakeInParts(n, [&](const char* bytes, size_t size) { out.append(bytes, size); });
}

bool BandBytes::Take(size_t n, unsigned char* to) {
  return TakeInParts(n, [&](const char* bytes, size_t size) {
    std::memcpy(to, bytes, size);
    to += size;
  });
}

void BandBytes::Skip(uint64_t n) {
  const uint64_t buffered = std::min<uint64_t>(n, end_ - at_);
  at_ += buffered;
  offset_ += buffered;
  // With 100 bytes buffered, Skip(300) uses those up and seeks 200 further, stopping at size_
  // without reporting a short file.
  if (n > buffered) SeekTo(std::min(offset_ + (n - buffered), size_));
}

void BandBytes::SeekTo(uint64_t offset) {
  if (lseek(fd_.get(), static_cast<off_t>(offset), SEEK_SET) < 0)
    throw BandUnreadable(std::string("reading it failed: ") + std::strerror(errno));
  offset_ = offset;
  at_ = end_ = 0;
}

bool BandBytes::TakeRest(size_t limit, std::string& out) {
  for (;;) {
    if (at_ == end_ && !Fill()) return true;
    // Bytes already in out count towards the limit, checked before each append so that out never
    // outgrows it.
    if (out.size() + (end_ - at_) > limit) return false;
    out.append(buffer_, at_, end_ - at_);
    offset_ += end_ - at_;
    at_ = end_;
  }
}

}  // namespace cluster
