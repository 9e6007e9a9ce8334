// Reading a drawn grid back in tests.
#pragma once
#include <string>

#include "platform/screen/grid.h"

namespace testing_support {

// The characters of n cells from (row, col), UTF-8 encoded.
inline std::string CellsAt(const look::Grid& g, int row, int col, size_t n) {
  std::string s;
  for (size_t k = 0; k < n && col + static_cast<int>(k) < g.Cols(); ++k)
    s += look::Utf8(g.At(row, col + static_cast<int>(k)).ch);
  return s;
}

}  // namespace testing_support
