// What a program wrote, kept within bounds: all of it up to a size, beyond
// that its head and its tail, with the count of the bytes left out between.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class KeptOutput {
 public:
  static constexpr size_t kHead = 64 * 1024, kTail = 1024 * 1024;
  KeptOutput() : KeptOutput(kHead, kTail) {}
  KeptOutput(size_t head, size_t tail) : headLimit_(head), tailLimit_(tail) {}

  void Append(std::string_view bytes);
  const std::string& Head() const { return head_; }
  // The last bytes, at most the tail limit; empty while nothing was left out.
  std::string_view Tail() const;
  uint64_t Total() const { return total_; }
  uint64_t LeftOut() const { return total_ - head_.size() - Tail().size(); }

 private:
  size_t headLimit_, tailLimit_;
  std::string head_, tail_;  // tail_ is cut back only now and then: its end is what counts
  uint64_t total_ = 0;
};

}  // namespace plat
