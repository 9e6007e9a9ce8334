// Reading a drawn grid back in tests.
#pragma once
#include <string>

#include "platform/screen/grid.h"

namespace testing_support {

// The characters of n cells from (row, col), UTF-8 encoded.
inline std::string CellsAt(const look::Grid& g, int row, int col, size_t n) {
  return g.CellsText(row, col, static_cast<int>(n));
}

}  // namespace testing_support
