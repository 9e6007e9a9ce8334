// The panel's colours as the terminal receives them, for each kind of
// terminal description: tmux reads back what was sent.
#include <gtest/gtest.h>

#include <string>

#include "terminal_support.h"

namespace {

using testing_support::TerminalTest;
using testing_support::TrueColour;

class ColoursTerminal : public TerminalTest {};

int Direct(int n) {
  look::Rgb c = look::TextModeRgb(n);
  return term::kRgbColour | c.r << 16 | c.g << 8 | c.b;
}

// With more than 16 colours the true text-mode colours, whatever the
// palette: direct RGB where the description says so, else the nearest of
// xterm's fixed 256, also where COLORTERM says the terminal takes 24-bit
// colours and the description's 256-colour form is installed; with 16 or 8
// the ANSI colours; with NO_COLOR (but an empty one) none.
TEST_F(ColoursTerminal, ThePanelIsPaintedInTheTrueColoursWhereTheTerminalHasMoreThan16) {
  struct Case {
    const char* before;
    const char* term;
    int title, browse, form;  // the title bar's magenta, Browse's light blue, the form's light grey
  };
  const int none = term::kDefaultColour;
  const Case cases[] = {
      {"", "xterm-256color", TrueColour(5), TrueColour(9), TrueColour(7)},
      {"COLORTERM=truecolor ", "tmux-256color", TrueColour(5), TrueColour(9), TrueColour(7)},
      {"", "xterm-direct", Direct(5), Direct(9), Direct(7)},
      {"COLORTERM=truecolor ", "xterm", TrueColour(5), TrueColour(9), TrueColour(7)},
      {"COLORTERM=24bit ", "screen", TrueColour(5), TrueColour(9), TrueColour(7)},
      {"COLORTERM=truecolor ", "xterm-16color", 5, 12, 7},
      {"COLORTERM=rxvt-xpm ", "xterm", 5, 4, 7},
      {"NO_COLOR=1 ", "xterm-direct", none, none, none},
      {"NO_COLOR= ", "xterm-256color", TrueColour(5), TrueColour(9), TrueColour(7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + c.term);
    term::TmuxSession& s = Launch(c.before, dir.path(), 80, 25, c.term);
    ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.Find("About").has_value(); })) << s.Dump();
    EXPECT_EQ(s.CellAt(0, 3).bg, c.title);
    EXPECT_EQ(s.CellAt(10, 12).bg, c.browse) << s.Dump();
    EXPECT_EQ(s.CellAt(1, 5).bg, c.form);
  }
}

}  // namespace
