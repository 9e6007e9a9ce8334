#include "platform/process/kept_output.h"

#include <algorithm>

namespace plat {

void KeptOutput::Append(std::string_view bytes) {
  total_ += bytes.size();
  size_t toHead = std::min(bytes.size(), headLimit_ - head_.size());
  head_.append(bytes.substr(0, toHead));
  bytes.remove_prefix(toHead);
  if (bytes.empty()) return;
  tail_.append(bytes);
  // Cut back to the limit once it holds twice that: each byte is moved once at most.
  if (tail_.size() >= 2 * tailLimit_ && tail_.size() > tailLimit_) tail_.erase(0, tail_.size() - tailLimit_);
}

std::string_view KeptOutput::Tail() const {
  std::string_view t = tail_;
  return t.size() > tailLimit_ ? t.substr(t.size() - tailLimit_) : t;
}

}  // namespace plat
