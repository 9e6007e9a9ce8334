#include <gtest/gtest.h>

#include <string>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;

class SceneWordsTerminal : public TerminalTest {};

// In the editor, povray's reserved words stand as a keyword such as sphere
// does, and the names it lets a scene declare stand as the scene's own
// names do, whatever colours the terminal gives the kinds.
TEST_F(SceneWordsTerminal, ReservedWordsAreKeywordsAndDeclarableNamesArePlain) {
  // Columns: sphere 0, Ball 7, height_field 12, mesh_camera 25, degrees 37;
  // below, image_width 0, frame_number 12, clock_delta 25.
  const std::string first = "sphere Ball height_field mesh_camera degrees",
                    second = "image_width frame_number clock_delta";
  WriteScene("WORDS.POV", first + "\r\n" + second + "\r\n");
  term::TmuxSession& s = Launch("", dir.path());
  ASSERT_TRUE(s.WaitForText("About")) << s.Dump();
  ASSERT_NO_FATAL_FAILURE(EditFirstFile(s, "WORDS.POV"));
  constexpr int kTextRow = 8, kTextCol = 2;
  ASSERT_TRUE(s.WaitFor([&](const term::TmuxSession& t) { return t.Find(second).has_value(); })) << s.Dump();
  auto look = [&](int row, int col) {
    term::Cell cell = s.CellAt(kTextRow + row, kTextCol + col);
    return std::to_string(cell.fg) + (cell.bold ? " bold" : "") + (cell.reverse ? " reverse" : "");
  };
  const std::string keyword = look(0, 0), plain = look(0, 7);
  ASSERT_NE(keyword, plain) << s.Dump();
  struct At { int row, col; const char* word; bool reserved; };
  const At words[] = {{0, 12, "height_field", true}, {0, 25, "mesh_camera", true},   {0, 37, "degrees", true},
                      {1, 0, "image_width", false},  {1, 12, "frame_number", false}, {1, 25, "clock_delta", false}};
  for (const At& w : words)
    EXPECT_EQ(look(w.row, w.col), w.reserved ? keyword : plain) << w.word << "\n" << s.Dump();
}

}  // namespace
