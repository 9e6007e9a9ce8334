// On a real terminal, what the panel shows after each act, drawn again only
// where it changed, is what it shows once Ctrl-L has made it draw the whole
// desktop anew.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;

// Compares two pictures of the same state: the one built up by partial drawing and the one after
// Ctrl-L. Run performs the acts in order, and ExpectWholeRedrawSame takes both pictures through
// Settled and compares them with Same.
class PartialFramesTerminal : public TerminalTest {
 protected:
  // The text only names the act in a failure message. The function may hold references to the
  // test's locals, which is fine because Run calls it before the test returns.
  struct Act {
    const char* what;
    std::function<void()> run;
  };
  // The screen as it stands, then after each act, against the whole redraw.
  void Run(const char* start, const std::vector<Act>& acts) {
    // Every check ends in a whole redraw, so the next act starts from a full picture. A difference
    // therefore comes from the act named in the message and not from an earlier one.
    ExpectWholeRedrawSame(start);
    for (const Act& act : acts) {
      act.run();
      ExpectWholeRedrawSame(act.what);
    }
  }

  // The screen once it has stopped changing: the same on every look for a
  // while, long enough for the panel to have read and answered what came.
  std::vector<std::vector<term::Cell>> Settled() {
    // Ten equal looks make about 200 ms of quiet. A smaller number risks taking the picture before
    // the panel has answered; a larger one slows every act, which waits twice.
    constexpr int kQuietLooks = 10;  // 20 ms apart
    std::vector<std::vector<term::Cell>> last = session_->Cells();
    int quiet = 0;
    // The condition is called for its side effects as well: it keeps the latest picture and the
    // count of equal looks. The result of the wait is ignored, so if the screen never rests, the
    // last picture seen is returned and the comparison decides.
    session_->WaitFor([&](const term::TmuxSession& s) {
      std::vector<std::vector<term::Cell>> now = s.Cells();
      // One changed cell sets the count back to 0: after nine equal looks and a change, ten more
      // are needed.
      quiet = Same(now, last) ? quiet + 1 : 0;
      last = now;
      return quiet >= kQuietLooks;
    });
    return last;
  }
  static bool Same(const std::vector<std::vector<term::Cell>>& a, const std::vector<std::vector<term::Cell>>& b) {
    // Sizes are compared before cells, so the loops never index past the end of b. Pictures from
    // before and after a resize differ here already.
    if (a.size() != b.size()) return false;
    for (size_t r = 0; r < a.size(); ++r) {
      if (a[r].size() != b[r].size()) return false;
      for (size_t c = 0; c < a[r].size(); ++c)
        if (a[r][c].ch != b[r][c].ch || a[r][c].fg != b[r][c].fg || a[r][c].bg != b[r][c].bg ||
            a[r][c].bold != b[r][c].bold || a[r][c].reverse != b[r][c].reverse)
          return false;
    }
    return true;
  }
  void ExpectWholeRedrawSame(const std::string& after) {
    std::vector<std::vector<term::Cell>> partial = Settled();
    // The cursor and the dump must be read before Ctrl-L is sent, because the redraw replaces the
    // state they describe.
    bool cursorShown = session_->CursorVisible();
    term::Pos cursor = session_->CursorPos();
    std::string before = session_->Dump();
    session_->Keys("C-l");
    std::vector<std::vector<term::Cell>> whole = Settled();
    EXPECT_TRUE(Same(partial, whole)) << "after " << after << "\n" << before << "\nwhole:\n" << session_->Dump();
    EXPECT_EQ(cursorShown, session_->CursorVisible()) << after;
    // A hidden cursor may be left at any cell, so its position counts only while it is shown.
    if (cursorShown) {
      EXPECT_EQ(cursor, session_->CursorPos()) << after;
    }
  }
};

TEST_F(PartialFramesTerminal, EachFrameIsTheFrameOfAWholeRedraw) {
  // Gives the directory list a subdirectory, made before the program starts.
  mkdir((dir.path() + "/inc").c_str(), 0755);
  term::TmuxSession& s = StartPanel();
  const std::vector<Act> acts = {
      {"Tab", [&] { s.Keys("Tab"); }},
      {"Shift-Tab", [&] { s.Keys("BTab"); }},
      {"typing", [&] { s.Type("abc"); }},
      {"Backspace", [&] { s.Keys("BSpace"); }},
      {"Left", [&] { s.Keys("Left"); }},
      {"a click on a combo's arrow", [&] { s.Click(12, 47); }},
      {"Down in its open list", [&] { s.Keys("Down"); }},
      {"PgDn in its open list", [&] { s.Keys("NPage"); }},
      {"Enter in its open list", [&] { s.Keys("Enter"); }},
      {"a click on a check box", [&] { s.Click(5, 54); }},
      {"a double click on a check box", [&] { s.DoubleClick(6, 54); }},
      {"a drag of a scroll bar's thumb", [&] { s.Drag(11, 61, 11, 67); }},
      {"a click on a scroll bar's arrow", [&] { s.Click(11, 60); }},
      {"the wheel on the quality's field", [&] { s.Wheel(10, 75, false); }},
      {"F1", [&] { s.Keys("F1"); }},
      {"Enter on the help box", [&] { s.Keys("Enter"); }},
      {"a click on Browse", [&] { s.Click(10, 14); }},
      {"Down in the directory list", [&] { s.Keys("Down"); }},
      {"Enter in the directory list", [&] { s.Keys("Enter"); }},
      {"Tab on the library paths", [&] { s.Keys("Tab"); }},
      {"a click on Cancel", [&] {
         // The button is looked up by its text, so the act does not depend on its place. ASSERT
         // leaves only this function when the text is missing; Run still makes the comparison and
         // goes on.
         std::optional<term::Pos> at = s.Find("Cancel");
         ASSERT_TRUE(at) << s.Dump();
         s.Click(at->row, at->col + 2);
       }},
      {"a resize", [&] { s.Resize(100, 30); }},
      {"Tab after the resize", [&] { s.Keys("Tab"); }},
      {"a resize back", [&] { s.Resize(80, 24); }},
      {"Shift-Tab at 80x24", [&] { s.Keys("BTab"); }},
  };
  // The acts share one session and build on each other: Down, PgDn and Enter need the list that
  // the click before them opened, and Enter after F1 closes the help box. Taking one out or moving
  // it changes what the later ones act on.
  Run("the start", acts);
}

TEST_F(PartialFramesTerminal, EachFrameInTheEditorIsTheFrameOfAWholeRedraw) {
  // Sixty lines are more than the editor can show at once, so paging, the wheel and the scroll bar
  // really move the text.
  std::string scene;
  for (int k = 0; k < 60; ++k)
    scene += "sphere { <" + std::to_string(k) + ", 0, 0>, 1 } // line " + std::to_string(k) + "\r\n";
  WriteScene("BALLS.POV", scene);
  term::TmuxSession& s = StartPanel();
  EditFirstFile(s, "BALLS.POV");
  // The text's first cell is at row 8, column 2; its scroll bar at column 78.
  const std::vector<Act> acts = {
      {"typing", [&] { s.Type("ab"); }},
      {"Enter", [&] { s.Keys("Enter"); }},
      {"Backspace", [&] { s.Keys("BSpace"); }},
      {"Down", [&] { s.Keys("Down"); }},
      {"End", [&] { s.Keys("End"); }},
      {"PgDn", [&] { s.Keys("NPage"); }},
      {"PgUp", [&] { s.Keys("PPage"); }},
      {"Shift-Down", [&] { s.Keys("S-Down"); }},
      {"a click in the text", [&] { s.Click(12, 10); }},
      {"a double click on a word", [&] { s.DoubleClick(10, 4); }},
      {"a drag that selects", [&] { s.Drag(9, 3, 11, 20); }},
      {"the wheel down", [&] { s.Wheel(12, 30, false); }},
      {"a drag of the scroll bar's thumb", [&] { s.Drag(9, 78, 18, 78); }},
      {"a click on the scroll bar's track", [&] { s.Click(12, 78); }},
      {"Ctrl-G", [&] { s.Keys("C-g"); }},
      {"typing a line number", [&] { s.Type("30"); }},
      {"Enter in the box", [&] { s.Keys("Enter"); }},
      {"Tab to the buttons", [&] { s.Keys("Tab"); }},
      {"a resize", [&] { s.Resize(80, 24); }},
      {"Shift-Tab at 80x24", [&] { s.Keys("BTab"); }},
  };
  // The order matters here too: the typed 30 and the Enter after it go to the box that Ctrl-G
  // opens.
  Run("the editor opened", acts);
}

// Replacing match by match asks at each one over the text: each answer's
// replacement and the next match's selection show beside the next box.
TEST_F(PartialFramesTerminal, EachAnswerOfAReplaceOneByOneIsTheFrameOfAWholeRedraw) {
  // "line" stands once in each of the 20 lines, so a replacement never meets a second match on its
  // line, and plenty of matches remain when Cancel ends the run.
  std::string scene;
  for (int k = 0; k < 20; ++k)
    scene += "sphere { <" + std::to_string(k) + ", 0, 0>, 1 } // line " + std::to_string(k) + "\r\n";
  WriteScene("BALLS.POV", scene);
  term::TmuxSession& s = StartPanel();
  EditFirstFile(s, "BALLS.POV");
  // Enter alone presses the default Yes; Tab before it moves to No. Yes, No, Yes covers a replaced
  // match, a skipped one and a replacement after a skip, and Escape then closes the box that asks
  // about the fourth.
  const std::vector<Act> acts = {
      {"Ctrl-R", [&] { s.Keys("C-r"); }},
      {"the word typed", [&] { s.Type("line"); s.Keys("Enter"); }},
      {"its replacement typed", [&] { s.Type("row"); s.Keys("Enter"); }},
      {"No: one by one", [&] { s.Keys("Tab"); s.Keys("Enter"); }},
      {"Yes to the first", [&] { s.Keys("Enter"); }},
      {"No to the second", [&] { s.Keys("Tab"); s.Keys("Enter"); }},
      {"Yes to the third", [&] { s.Keys("Enter"); }},
      {"Cancel", [&] { s.Keys("Escape"); }},
  };
  Run("the editor opened", acts);
}

}  // namespace
