// Reading the terminal: waits for bytes or a noted signal, takes all the
// bytes that came together and decodes them into inputs.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/input.h"
#include "platform/screen/key_decoder.h"

namespace terminal {

class InputReader {
 public:
  explicit InputReader(bool utf8);
  // The keys whose sequences the terminal's description names.
  void AddNamedKeys();
  // Waits until something arrives and gives all of it that arrived
  // together, decoded; none when a signal was noted first; nothing after
  // timeoutMs (-1: no limit).
  std::optional<std::vector<look::Input>> Read(int timeoutMs = -1);
  // Bytes the terminal sent while it was being asked something: given out
  // by the next read.
  void Keep(const std::string& bytes) { typedMeanwhile_ = decoder_.Feed(bytes); }

 private:
  look::KeyDecoder decoder_;
  std::vector<look::Input> typedMeanwhile_;
};

}  // namespace terminal
