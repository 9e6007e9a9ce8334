#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/forms/multiline_text.h"
#include "platform/scene/scene_lexer.h"

namespace {

using plat::MultiLineText;
using plat::SceneKind;
using plat::SceneState;

// The kinds of every line scanned from the text's start, with no cache.
std::vector<std::vector<SceneKind>> ScannedWhole(const MultiLineText& t) {
  std::vector<std::vector<SceneKind>> lines(static_cast<size_t>(t.LineCount()));
  SceneState state;
  for (int k = 0; k < t.LineCount(); ++k)
    state = plat::ScanSceneLine(std::string_view(t.Text()).substr(t.LineStart(k), t.LineEnd(k) - t.LineStart(k)),
                                state, lines[static_cast<size_t>(k)]);
  return lines;
}

// Edits that open and close comments, nested or not, and strings, anywhere
// and over line ends; after each, some lines are asked for as a paint of a
// part of the text would ask, and then all of them.
TEST(SceneStates, KeptStatesAlwaysGiveWhatAScanFromTheStartGives) {
  const std::string pieces[] = {"/*", "*/", "\"", "\\", "//", "\r\n", "\n", "box ", "1.5", "#declare ", "x", "{"};
  std::mt19937 random(19);
  MultiLineText t;
  t.ColourAsScene(true);
  std::string text;
  for (int k = 0; k < 200; ++k) text += k % 7 == 0 ? "/* a /* b */\r\n" : "box { 1 } // c */\r\n";
  t.SetText(text);
  std::vector<SceneKind> kinds;
  for (int step = 0; step < 400; ++step) {
    size_t at = std::uniform_int_distribution<size_t>(0, t.Text().size())(random);
    size_t removed = std::uniform_int_distribution<size_t>(0, 3)(random);
    t.SetSelStart(at);
    t.SetSelLength(std::min(removed, t.Text().size() - at));
    t.ReplaceSelection(pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)]);
    int line = std::uniform_int_distribution<int>(0, t.LineCount() - 1)(random);
    std::vector<std::vector<SceneKind>> whole = ScannedWhole(t);
    t.LineKinds(line, kinds);
    ASSERT_EQ(kinds, whole[static_cast<size_t>(line)]) << "step " << step << ", line " << line;
    if (step % 50 == 0)
      for (int k = 0; k < t.LineCount(); ++k) {
        t.LineKinds(k, kinds);
        ASSERT_EQ(kinds, whole[static_cast<size_t>(k)]) << "step " << step << ", line " << k;
      }
  }
}

// The scan that finds only a line's end state, which the states use, ends
// where the scan that colours every byte ends, from every state.
TEST(SceneStates, TheStateAloneIsTheStateOfTheFullScan) {
  const char* lines[] = {"", "box { 1 }", "a / b", "a // \"c", "\"a // b\" /* c", "/* /* */ \"x",
                         "*/ \"", "\"\\\" /*", "\\\"", "#declare X = \"/*\";", "1.5e-3/2", "/", "\"",
                         "#include \"a.inc\" // */", "/*/", "*/*/", "x\"y\\"};
  const SceneState starts[] = {{0, false}, {1, false}, {2, false}, {0, true}};
  std::vector<SceneKind> kinds;
  for (const char* line : lines)
    for (SceneState start : starts)
      EXPECT_EQ(plat::SceneStateAfter(line, start), plat::ScanSceneLine(line, start, kinds))
          << line << " from depth " << start.commentDepth << (start.inString ? " in a string" : "");
}

TEST(SceneStates, UndoAndRedoKeepTheStatesRight) {
  MultiLineText t;
  t.ColourAsScene(true);
  t.SetText("a\r\nb\r\nc\r\n");
  std::vector<SceneKind> kinds;
  t.LineKinds(3, kinds);
  t.ReplaceSelection("/*\r\n");
  t.LineKinds(3, kinds);
  EXPECT_EQ(kinds, std::vector<SceneKind>(1, SceneKind::Comment)) << "c is inside the comment";
  ASSERT_TRUE(t.Undo());
  t.LineKinds(2, kinds);
  EXPECT_EQ(kinds, std::vector<SceneKind>(1, SceneKind::Text)) << "undone, c is text again";
  ASSERT_TRUE(t.Redo());
  t.LineKinds(3, kinds);
  EXPECT_EQ(kinds, std::vector<SceneKind>(1, SceneKind::Comment));
}

// A string opened far above, seen only part of the way down, then a key
// inside it further down: the lines below that the paint never reached
// since the string opened are in it too, not as they were before it.
TEST(SceneStates, AnEditBelowAnOpenedStringKeepsTheLinesNotYetSeenInIt) {
  MultiLineText t;
  t.ColourAsScene(true);
  std::string text;
  for (int k = 0; k < 200; ++k) text += "box { 1 }\n";
  t.SetText(text);
  std::vector<SceneKind> kinds;
  for (int k = 0; k < t.LineCount(); ++k) t.LineKinds(k, kinds);
  t.SetSelStart(t.LineStart(100));
  ASSERT_TRUE(t.ReplaceSelection("\""));
  t.LineKinds(150, kinds);
  t.SetSelStart(t.LineStart(120));
  ASSERT_TRUE(t.ReplaceSelection("x"));
  t.LineKinds(190, kinds);
  EXPECT_EQ(kinds, ScannedWhole(t)[190]);
  EXPECT_EQ(kinds, std::vector<SceneKind>(9, SceneKind::String));
}

}  // namespace
