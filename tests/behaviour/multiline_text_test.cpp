#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/forms/multiline_text.h"

namespace {

using plat::MultiLineText;

// What a text edited in place reads as must be what the same bytes set
// whole read as: its bytes in pieces, its lines, the line of a position and
// the widest line.
void ExpectReadsAs(const MultiLineText& t, const std::string& bytes, int step) {
  MultiLineText whole;
  whole.SetText(bytes);
  ASSERT_EQ(t.Size(), bytes.size()) << "step " << step;
  ASSERT_EQ(t.LineCount(), whole.LineCount()) << "step " << step;
  for (int k = 0; k < t.LineCount(); ++k) {
    ASSERT_EQ(t.LineStart(k), whole.LineStart(k)) << "step " << step << ", line " << k;
    ASSERT_EQ(t.LineEnd(k), whole.LineEnd(k)) << "step " << step << ", line " << k;
    ASSERT_EQ(t.Line(k), whole.Line(k)) << "step " << step << ", line " << k;
  }
  for (size_t pos = 0; pos <= bytes.size(); pos += 1 + bytes.size() / 50) {
    ASSERT_EQ(t.LineOf(pos), whole.LineOf(pos)) << "step " << step << ", at " << pos;
    if (pos < bytes.size()) {
      ASSERT_EQ(t.At(pos), bytes[pos]);
    }
  }
  ASSERT_EQ(t.WidestLine(), whole.WidestLine()) << "step " << step;
}

// Edits at places far apart, as a user jumps about a file: line ends of
// every kind made and parted, characters of several bytes, a paste longer
// than the room kept for typing, and undo and redo of them.
TEST(MultiLineText, TextEditedInPlaceReadsAsTheSameTextSetWhole) {
  const std::string pieces[] = {"a", "\r", "\n", "\r\n", "\t", "\xc3\xa9", "e\xcc\x81", "\xe4\xb8\xad",
                                "", std::string(9000, 'w') + "\n" + std::string(300, 'v')};
  std::mt19937 random(7);
  std::string bytes;
  for (int k = 0; k < 300; ++k) bytes += k % 3 ? "box { 1 }\n" : "sphere { 0, 1 }\r\n";
  MultiLineText t;
  t.SetText(bytes);
  for (int step = 0; step < 300; ++step) {
    if (step % 10 == 9) {
      // An undo, and every other time its redo: the reference follows Text().
      ASSERT_TRUE(t.Undo());
      if (step % 20 == 9) {
        ASSERT_TRUE(t.Redo());
      }
      bytes = t.Text();
    } else {
      size_t at = std::uniform_int_distribution<size_t>(0, bytes.size())(random);
      size_t removed = std::min(std::uniform_int_distribution<size_t>(0, 4)(random), bytes.size() - at);
      const std::string& put = pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
      t.SetSelStart(at);
      t.SetSelLength(removed);
      ASSERT_EQ(t.SelText(), bytes.substr(at, removed));
      ASSERT_TRUE(t.ReplaceSelection(put, true));
      bytes.replace(at, removed, put);
    }
    ExpectReadsAs(t, bytes, step);
  }
  EXPECT_EQ(t.Text(), bytes);
}

// A piece asked for across the gap is whole, and pieces before it asked for
// earlier stay as they were.
TEST(MultiLineText, APieceAcrossTheLastEditIsWhole) {
  MultiLineText t;
  t.SetText("one\ntwo\nthree\n");
  t.SetSelStart(5);
  ASSERT_TRUE(t.ReplaceSelection("X"));  // the gap stands after "tX"
  std::string_view first = t.Line(0);
  EXPECT_EQ(t.Range(2, 10), "e\ntXwo\nt");
  EXPECT_EQ(first, "one");
  EXPECT_EQ(t.Line(1), "tXwo");
  EXPECT_EQ(t.Text(), "one\ntXwo\nthree\n");
}

}  // namespace
