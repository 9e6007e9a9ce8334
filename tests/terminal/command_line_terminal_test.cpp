// The program's arguments typed in a terminal: they are answered at once,
// the panel never starts, and the terminal's kind does not matter. The
// help fits whole on an 80x25 screen.
#include "terminal_support.h"

namespace {

class CommandLineTerminal : public testing_support::TerminalTest {};

TEST_F(CommandLineTerminal, OptionsAreAnsweredWithoutThePanelInAnyTerminal) {
  struct Case {
    const char* command;
    int status;
    const char* first;  // on the top row
    const char* last;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: orvalent [--help | --version]", "See orvalent(1) for more."},
      {"--version", 0, "orvalent " ORVALENT_VERSION, "There is NO WARRANTY, to the extent permitted by law."},
      {"--colour", 2, "orvalent: unknown option '--colour'", "it shows the panel."},
  };
  for (const char* before : {"", "TERM=dumb ", "unset TERM; "})
    for (const Case& c : cases) {
      term::TmuxSession s(std::string(before) + "exec '" + ORVALENT_BINARY + "' " + c.command, dir.path());
      ASSERT_TRUE(s.WaitFor([](const term::TmuxSession& t) { return t.Exited(); })) << before << c.command;
      EXPECT_EQ(s.ExitStatus(), c.status) << before << c.command;
      EXPECT_EQ(s.Find(c.first), (term::Pos{0, 0})) << before << c.command << s.Dump();
      EXPECT_TRUE(s.Find(c.last)) << before << c.command << s.Dump();
      EXPECT_FALSE(s.Find("ORVALENT 1.2")) << before << c.command;
      EXPECT_FALSE(s.AlternateScreenOn()) << before << c.command;
    }
}

}  // namespace
