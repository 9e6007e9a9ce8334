// Reading a drawn grid back in tests.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/screen/colour_depth.h"
#include "platform/screen/grid.h"

namespace look {
// A look as a failed comparison shows it.
inline void PrintTo(const ShownLook& l, std::ostream* os) {
  *os << "{fore " << l.fore << ", back " << l.back << (l.bold ? ", bold" : "") << (l.reverse ? ", reversed" : "")
      << (l.underline ? ", underlined" : "") << "}";
}
}  // namespace look

namespace testing_support {

// The characters of n cells from (row, col), UTF-8 encoded.
inline std::string CellsAt(const look::Grid& g, int row, int col, size_t n) {
  return g.CellsText(row, col, static_cast<int>(n));
}

// A run of cells a person sees: its characters from (row, col) on, all in
// one pair of colours.
struct CellRun {
  int row, col;
  const char* text;
  int fore, back;
};

// The run's characters, and the colours of each of its cells. A blank shows
// no fore colour, so only its back colour counts.
inline void ExpectCells(const look::Grid& g, const CellRun& run) {
  const std::u32string want = look::ShownChars(run.text);
  EXPECT_EQ(CellsAt(g, run.row, run.col, want.size()), run.text) << "at " << run.row << "," << run.col;
  for (size_t k = 0; k < want.size(); ++k) {
    const look::Cell& cell = g.At(run.row, run.col + static_cast<int>(k));
    EXPECT_EQ(cell.back, run.back) << run.text << ", cell " << k;
    if (cell.ch != U' ') {
      EXPECT_EQ(cell.fore, run.fore) << run.text << ", cell " << k;
    }
  }
}

// A run of cells as a terminal of one colour depth paints them: its
// characters, and each cell's colours and attributes. A blank shows no fore
// colour, so only its ground and attributes count.
struct ShownRun {
  int row, col;
  const char* text;
  look::ShownLook look;
};

inline void ExpectShown(const look::Grid& g, look::Depth depth, const ShownRun& run) {
  const std::u32string want = look::ShownChars(run.text);
  EXPECT_EQ(CellsAt(g, run.row, run.col, want.size()), run.text) << "at " << run.row << "," << run.col;
  for (size_t k = 0; k < want.size(); ++k) {
    look::ShownLook got = look::InDepth(g.At(run.row, run.col + static_cast<int>(k)), depth);
    if (g.At(run.row, run.col + static_cast<int>(k)).ch == U' ') {
      got.fore = run.look.fore;
      got.bold = run.look.bold;
    }
    EXPECT_EQ(got, run.look) << run.text << ", cell " << k;
  }
}

}  // namespace testing_support
