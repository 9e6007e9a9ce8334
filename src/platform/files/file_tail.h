// The kept tail of a replaced file (KeptTail of files.h): opened and checked
// before the write begins, then copied into the new file after its bytes.
#pragma once
#include <sys/types.h>

#include <string>

#include "platform/files/files.h"
#include "platform/files/unique_fd.h"

namespace plat {

struct OpenTail {
  UniqueFd fd;
  off_t from = 0;
};

// The reason when the tail's file cannot be read or is no longer as it was.
std::string OpenKeptTail(const KeptTail& tail, OpenTail& open);
// Appends the tail to `to` at its end; false with errno on a failure.
bool CopyTail(const OpenTail& tail, int to);

}  // namespace plat
