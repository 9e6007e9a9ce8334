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

// Every key a user edits with, made at places far apart, against the same
// key made in the same text set whole: the bytes, the caret's line and
// column, the scene colours of every line, and undo and redo back and forth
// over many steps reading as the texts that those steps left.
TEST(MultiLineText, KeysAtPlacesFarApartMatchTheSameKeysInTheTextSetWhole) {
  const std::string pieces[] = {"a", "\r", "\n", "\r\n", "\xc3\xa9", "\xe4\xb8\xad", "/*", "*/", "\"", "//",
                                "x\r\ny\rz\n", std::string(5000, 'w') + "\r\n/* " + std::string(300, 'v')};
  std::mt19937 random(11);
  std::string bytes;
  for (int k = 0; k < 200; ++k) bytes += k % 4 ? "box { 1 } // b\n" : "sphere { 0, 1 } /* s */\r\n";
  MultiLineText t;
  t.ColourAsScene(true);
  t.SetText(bytes);
  std::vector<std::string> done{bytes}, undone;
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(random); };
  for (int step = 0; step < 400; ++step) {
    int key = static_cast<int>(pick(9));
    if (key == 0 && done.size() > 1) {
      for (size_t k = pick(std::min<size_t>(done.size() - 1, 5)); k > 0; --k) {
        ASSERT_TRUE(t.Undo()) << "step " << step;
        undone.push_back(done.back());
        done.pop_back();
        ASSERT_EQ(t.Text(), done.back()) << "step " << step;
      }
    } else if (key == 1 && !undone.empty()) {
      for (size_t k = pick(std::min<size_t>(undone.size(), 5)); k > 0; --k) {
        ASSERT_TRUE(t.Redo()) << "step " << step;
        done.push_back(undone.back());
        undone.pop_back();
        ASSERT_EQ(t.Text(), done.back()) << "step " << step;
      }
    } else {
      MultiLineText whole;
      whole.SetText(bytes);
      size_t at = pick(bytes.size()), length = std::min(pick(key == 2 && step % 4 == 0 ? 20000 : 3), bytes.size() - at);
      // Enter types the line end the text was loaded with: t's.
      t.SetSelStart(at);
      t.SetSelLength(length);
      const std::string enter = t.NewLine();
      for (MultiLineText* m : {&t, &whole}) {
        m->SetSelStart(at);
        m->SetSelLength(length);
        if (key == 3) m->Backspace();
        else if (key == 4) m->DeleteForward();
        else ASSERT_TRUE(m->ReplaceSelection(key == 5 ? enter : pieces[step % std::size(pieces)]));
      }
      ASSERT_EQ(t.Caret(), whole.Caret()) << "step " << step;
      // Each key is a step of its own, as the caret was set before it.
      if ((key != 3 && key != 4) || length > 0 || (key == 3 && at > 0) || (key == 4 && at < bytes.size())) {
        done.push_back(whole.Text());
        undone.clear();
      }
    }
    bytes = done.back();
    ASSERT_NO_FATAL_FAILURE(ExpectReadsAs(t, bytes, step));
    MultiLineText whole;
    whole.ColourAsScene(true);
    whole.SetText(bytes);
    ASSERT_EQ(t.LineOf(t.Caret()), whole.LineOf(t.Caret())) << "step " << step;
    ASSERT_EQ(t.CellOf(t.Caret()), whole.CellOf(t.Caret())) << "step " << step;
    std::vector<plat::SceneKind> kinds, wholeKinds;
    for (int line = 0; line < t.LineCount(); line += 1 + step % 3) {
      t.LineKinds(line, kinds);
      whole.LineKinds(line, wholeKinds);
      ASSERT_EQ(kinds, wholeKinds) << "step " << step << ", line " << line;
    }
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
