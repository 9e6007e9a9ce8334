#include <gtest/gtest.h>

#include <string>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

class TerminalKinds : public TerminalTest {
 protected:
  bool WaitForPanel(term::TmuxSession& s) {
    return s.WaitFor([](const term::TmuxSession& t) { return t.Find("ORVALENT 1.2") && t.Find("About"); });
  }
};

// Without a UTF-8 locale (none set, or one that is not installed) the
// borders, arrows and bars come from the terminal's own line-drawing set;
// a character the locale cannot write shows as "?".
TEST_F(TerminalKinds, LinesArrowsAndBarsShowInEveryLocale) {
  dir.Write("POVRAY.DEF", "+l/usr/share/povray/include \r\n+l/tmp/caf\xc3\xa9 \r\n");
  for (const char* locale : {"LC_ALL=C ", "LC_ALL= LANG=xx_YY.UTF-8 "}) {
    term::TmuxSession& s = Launch(locale, dir.path());
    ASSERT_TRUE(WaitForPanel(s)) << locale << s.Dump();
    struct Expect { int row, col; const char* ch; };
    const Expect cells[] = {
        {0, 0, "┌"}, {0, 10, "─"}, {24, 79, "┘"}, {5, 0, "│"},  // the form's border
        {3, 7, "┌"}, {5, 24, "┘"},                               // a text box
        {4, 47, "↓"},                                            // a list's arrow
        {14, 60, "←"}, {14, 61, "█"}, {14, 62, "▒"}, {14, 72, "→"},  // a scroll bar
    };
    for (const Expect& e : cells)
      EXPECT_EQ(s.CellAt(e.row, e.col).ch, e.ch) << locale << " at " << e.row << "," << e.col << "\n" << s.Dump();
    EXPECT_TRUE(s.Find("│/tmp/caf?")) << locale << s.Dump();
    ASSERT_TRUE(s.Click(14, 72));  // the mouse works as ever
    EXPECT_TRUE(s.WaitForText("│ .1")) << s.Dump();
  }
}

// With 8 colours the white fields would fall to the forms' grey: they take
// another colour. Without colours the focus stands out in reverse video.
TEST_F(TerminalKinds, FieldsAndTheFocusStayVisibleWithFewColours) {
  for (const char* type : {"xterm", "screen", "linux"}) {
    term::TmuxSession& s = Launch("", dir.path(), 80, 25, type);
    ASSERT_TRUE(WaitForPanel(s)) << type << s.Dump();
    int form = s.CellAt(1, 5).bg, field = s.CellAt(4, 30).bg;
    EXPECT_NE(field, form) << type << ": the list's field stands out from the form";
    EXPECT_LT(field, 8) << type;
  }
  term::TmuxSession& s = Launch("", dir.path(), 80, 25, "vt100");
  ASSERT_TRUE(WaitForPanel(s)) << s.Dump();
  EXPECT_TRUE(s.CursorVisible()) << "the caret in the first text box shows its focus";
  EXPECT_EQ(s.CursorPos().row, 4);
  EXPECT_FALSE(s.CellAt(22, 70).reverse);
  s.Keys("BTab");  // to About
  ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.CellAt(22, 70).reverse; })) << s.Dump();
  EXPECT_FALSE(s.CellAt(22, 60).reverse) << "Help has no focus";
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("About Orvalent 1.2")) << s.Dump();
}

// Focused and unfocused, a blue and a light grey button can be told apart
// and read in 256, 8 and no colours: with 8 the caption on blue turns light.
TEST_F(TerminalKinds, TheFocusOnButtonsOfEveryFaceCanBeSeenInEachDepth) {
  struct Want {
    int fg, bg;
    bool bold, reverse;
  };
  constexpr int D = term::kDefaultColour;
  struct Case {
    const char* type;
    Want browse, focusedBrowse, cancel, focusedCancel;
  };
  const Case cases[] = {
      {"xterm-256color", {TrueColour(0), TrueColour(9), false, false}, {TrueColour(15), TrueColour(0), false, false},
       {TrueColour(0), TrueColour(7), false, false}, {TrueColour(15), TrueColour(0), false, false}},
      {"xterm", {7, 4, false, false}, {7, 0, true, false}, {0, 7, false, false}, {7, 0, true, false}},
      {"vt100", {D, D, false, false}, {D, D, false, true}, {D, D, false, false}, {D, D, false, true}},
  };
  auto expect = [](const term::TmuxSession& s, int row, int col, const Want& w, const char* what) {
    term::Cell c = s.CellAt(row, col);
    EXPECT_EQ(c.fg, w.fg) << what << "\n" << s.Dump();
    EXPECT_EQ(c.bg, w.bg) << what;
    EXPECT_EQ(c.bold, w.bold) << what;
    EXPECT_EQ(c.reverse, w.reverse) << what;
  };
  // The cell takes the focus: another ground, or reversed.
  auto Changes = [](const term::TmuxSession& s, int row, int col, int bg) {
    return s.WaitFor([&](const term::TmuxSession& t) { return t.CellAt(row, col).bg != bg || t.CellAt(row, col).reverse; });
  };
  constexpr int kBrowseRow = 10, kBrowseCol = 11, kCancelRow = 18, kCancelCol = 55;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    term::TmuxSession& s = Launch("", dir.path(), 80, 25, c.type);
    ASSERT_TRUE(WaitForPanel(s)) << s.Dump();
    expect(s, kBrowseRow, kBrowseCol, c.browse, "Browse");
    s.Keys("Tab Tab Tab Tab");
    ASSERT_TRUE(Changes(s, kBrowseRow, kBrowseCol, c.browse.bg)) << s.Dump();
    expect(s, kBrowseRow, kBrowseCol, c.focusedBrowse, "Browse focused");
    s.Keys("Enter");
    ASSERT_TRUE(s.WaitForText("LIBRARY PATHS")) << s.Dump();
    ASSERT_EQ(s.CellAt(kCancelRow, kCancelCol).ch, "C") << s.Dump();
    expect(s, kCancelRow, kCancelCol, c.cancel, "Cancel");
    s.Keys("BTab BTab BTab");
    ASSERT_TRUE(Changes(s, kCancelRow, kCancelCol, c.cancel.bg)) << s.Dump();
    expect(s, kCancelRow, kCancelCol, c.focusedCancel, "Cancel focused");
  }
}

// Each ends at once, before anything is drawn, with one line and status 1.
TEST_F(TerminalKinds, WithoutAUsableTerminalItSaysWhyAndEnds) {
  struct Case { const char* before; const char* message; };
  const Case cases[] = {
      {"exec 0</dev/null; ", "orvalent: standard input is not a terminal."},
      {"rm -f out.pipe; mkfifo out.pipe; cat out.pipe & exec >out.pipe; ", "orvalent: standard output is not a terminal."},
      {"unset TERM; ", "orvalent: TERM is not set, so the terminal's type is not known."},
      {"TERM=dumb ", "orvalent: the terminal type 'dumb' (TERM) cannot place the cursor."},
      {"TERM=no-such-terminal ", "orvalent: the terminal type 'no-such-terminal' (TERM) is not known."},
      {"TERM=$(printf 'x\\033]2;owned\\007') ", "orvalent: the terminal type 'x\xEF\xBF\xBD]2;owned\xEF\xBF\xBD' (TERM) is not known."},
  };
  for (const Case& c : cases) {
    term::TmuxSession& s = Launch(c.before, dir.path());
    ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << c.before << s.Dump();
    EXPECT_EQ(s.ExitStatus(), 1) << c.before;
    EXPECT_TRUE(s.Find(c.message)) << c.before << s.Dump();
    EXPECT_FALSE(s.Find("ORVALENT")) << c.before;
    EXPECT_FALSE(s.AlternateScreenOn()) << c.before;
    EXPECT_NE(s.Title(), "owned");
  }
}

}  // namespace
