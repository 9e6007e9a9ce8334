#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process/plain_text.h"
#include "platform/process/relay_filter.h"
#include "platform/process/terminal_sequences.h"

namespace {

struct Case {
  const char* what;
  std::string in, out;
};

// The same bytes cut at every place give the same result.
std::string PassedWhole(const std::string& in) {
  plat::RelayFilter filter;
  return filter.Pass(in);
}
std::string PassedByteByByte(const std::string& in) {
  plat::RelayFilter filter;
  std::string out;
  for (char c : in) out += filter.Pass(std::string(1, c));
  return out;
}

TEST(RelayFilter, PassesTheScreenAndDropsWhatMakesTheTerminalAnswerRunOrKeepSomething) {
  const Case cases[] = {
      {"text and UTF-8", "Rendered 5 of 9 \xC3\xA9\xE2\x94\x80", "Rendered 5 of 9 \xC3\xA9\xE2\x94\x80"},
      {"line ends, tab, back space, bell", "a\r\nb\tc\bd\a", "a\r\nb\tc\bd\a"},
      {"colours, true colour too", "\x1b[1;31mred\x1b[38;2;1;2;3mx\x1b[0m", "\x1b[1;31mred\x1b[38;2;1;2;3mx\x1b[0m"},
      {"cursor moves and erases", "\x1b[H\x1b[2J\x1b[5;7H\x1b[3d\x1b[K\x1b[2A\x1b[4G", "\x1b[H\x1b[2J\x1b[5;7H\x1b[3d\x1b[K\x1b[2A\x1b[4G"},
      {"saved cursor, keypad, line drawing", "\x1b" "7\x1b=\x1b(0q\x1b(B\x1b" "8", "\x1b" "7\x1b=\x1b(0q\x1b(B\x1b" "8"},
      {"screen modes", "\x1b[?1049h\x1b[?25l\x1b[?1006;1000h\x1b[4l", "\x1b[?1049h\x1b[?25l\x1b[?1006;1000h\x1b[4l"},
      {"a mode that is not known is left out of the list", "\x1b[?1049;3;25h", "\x1b[?1049;25h"},
      {"132 columns, keyboard lock, VT52 mode", "\x1b[?3h\x1b[2h\x1b[?2l", ""},
      {"window title by OSC 0 and 2, BEL or ST", "a\x1b]0;PWNED\x07" "b\x1b]2;PWNED\x1b\\c", "abc"},
      {"clipboard write", "\x1b]52;c;cHduZWQ=\x07x", "x"},
      {"palette and colours, and their reset", "\x1b]4;1;#ff0000\x07\x1b]11;?\x07\x1b]104\x07", ""},
      {"hyperlink", "\x1b]8;;http://x/\x1b\\link\x1b]8;;\x1b\\", "link"},
      {"status and cursor reports, device attributes", "\x1b[5n\x1b[6n\x1b[c\x1b[>c\x1b[=c\x1b[>0q", ""},
      {"DECRQSS, XTGETTCAP, sixels, tmux pass-through", "\x1bP$qm\x1b\\\x1bP+q544e\x1b\\\x1bPq#0!9~\x1b\\\x1bPtmux;x\x1b\\", ""},
      {"kitty graphics and the other strings", "\x1b_Ga=q;AAAA\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\", ""},
      {"window operations, title stack, mode queries", "\x1b[22;0;0t\x1b[8;50;100t\x1b[14t\x1b[?25$p", ""},
      {"answerback, full reset, identity, 8-bit answers", "\x05\x1b" "c\x1bZ\x1b G", ""},
      {"keyboard modes and printing", "\x1b[>4;2m\x1b[>1u\x1b[?u\x1b[5i", ""},
      {"8-bit C1: OSC, CSI", "\x9d" "0;PWNED\x07ok\x9b" "1m", "ok\x1b[1m"},
      {"C1 in UTF-8: OSC, CSI", "\xC2\x9d" "0;PWNED\x07ok\xC2\x9b" "2J", "ok\x1b[2J"},
      {"a string cut by ESC begins a new sequence", "\x1b]0;PWN\x1b[1mx", "\x1b[1mx"},
      {"CAN breaks off a sequence", "\x1b[1\x18m", "m"},
      {"bytes that are no UTF-8 pass as they are", "\xff\xC3(", "\xff\xC3("},
      {"a sequence too long to keep is dropped", "\x1b[" + std::string(300, '1') + "mx", "x"},
      {"screen's window name shows as text", "\x1bkname\x1b\\", "name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PassedWhole(c.in), c.out);
    EXPECT_EQ(PassedByteByByte(c.in), c.out);
  }
}

TEST(RelayFilter, EveryRowOfTheTableIsWhatItSaysAndNoStringEverPasses) {
  for (const plat::SequenceRule& rule : plat::kSequenceRules) {
    SCOPED_TRACE(rule.what);
    if (rule.kind == plat::TerminalPiece::Kind::String) {
      EXPECT_EQ(rule.verdict, plat::Verdict::Drop);
    }
    if (rule.verdict == plat::Verdict::Drop) {
      EXPECT_TRUE(rule.restore.empty());
    }
  }
  for (const char* drop : {"\x1b]1;x\x07", "\x1b]7;file:///\x07", "\x1b]133;A\x07", "\x1b]777;notify;a;b\x07",
                           "\x1b]1337;x\x07", "\x1b]9;x\x07"})
    EXPECT_EQ(PassedWhole(drop), "") << drop + 1;
}

TEST(RelayFilter, TheModesTheProgramTurnedOnAreTurnedOffAtItsEnd) {
  struct RestoreCase {
    const char* what;
    std::string in, restore;
  } cases[] = {
      {"nothing used, nothing to restore", "plain text\r\n", ""},
      {"Display Trace's modes: the alternate screen last",
       "\x1b]0;caca for ncurses\x07\x1b[?1049h\x1b[22;0;0t\x1b[1;24r\x1b(B\x1b[m\x1b[4l\x1b[?7h\x1b[?1h\x1b=\x1b[?25l"
       "\x1b[?1006;1000h",
       "\x1b>\x1b[m\x1b[4l\x1b[?1l\x1b[?7h\x1b[?25h\x1b[?1000l\x1b[?1006l\x1b" "7\x1b[r\x1b" "8\x1b[?1049l"},
      {"origin mode and a region: the cursor to the bottom", "\x1b[5;10r\x1b[?6h", "\x1b[?6l\x1b[r\x1b[999;1H"},
      {"line drawing, shift out, the cursor's shape", "\x1b(0\x0e\x1b[4 q", "\x0f\x1b(B\x1b[0 q"},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RelayFilter filter;
    filter.Pass(c.in);
    EXPECT_EQ(filter.Restore(), c.restore);
  }
}

TEST(RelayFilter, AReservedRowStaysUnderTheProgramsRegionAndIsDrawnOnlyWhereItIsSafe) {
  plat::RelayFilter filter(25);
  EXPECT_EQ(filter.BeginRow(), "\n\x1b[A\x1b" "7\x1b[1;24r\x1b" "8");
  // The program's region ends above the row.
  EXPECT_EQ(filter.Pass("\x1b[r\x1b[3;40r\x1b[2;10r"), "\x1b[1;24r\x1b[3;24r\x1b[2;10r");
  EXPECT_TRUE(filter.RowMayBeDrawn());
  EXPECT_EQ(filter.DrawRow("Scene 1 of 1"), "\x1b" "7\x1b[25;1H\x1b[0;7mScene 1 of 1\x1b[m\x1b[K\x1b" "8");
  // Its state is put aside for the row and back after it.
  filter.Pass("\x1b[4h\x1b(0");
  EXPECT_EQ(filter.DrawRow("x"), "\x1b" "7\x1b[4l\x1b(B\x1b[25;1H\x1b[0;7mx\x1b[m\x1b[K\x1b[4h\x1b" "8");
  filter.Pass("\x1b[2J");
  EXPECT_TRUE(filter.TakeRowErased());
  EXPECT_FALSE(filter.TakeRowErased());
  // On the alternate screen, or with a cursor of its own saved, the row is not drawn.
  filter.Pass("\x1b[?1049h");
  EXPECT_FALSE(filter.RowMayBeDrawn());
  filter.Pass("\x1b[?1049l");
  EXPECT_TRUE(filter.RowMayBeDrawn());
  filter.Pass("\x1b" "7");
  EXPECT_FALSE(filter.RowMayBeDrawn());
  EXPECT_EQ(filter.EndRow(), "\x1b" "7\x1b[r\x1b[25;1H\x1b[m\x1b[K\x1b" "8");
  // Its text: what the program wrote, sequences removed.
  plat::RelayFilter text(25);
  text.Pass("\x1b[1mRendered 1 of 4\x1b[m\r\x1b]0;t\x07");
  EXPECT_EQ(text.TakeText(), "Rendered 1 of 4\r");
  EXPECT_EQ(text.TakeText(), "");
}

TEST(PlainText, EveryControlSequenceRemovedAndEachLineAsItWasLastShown) {
  const Case cases[] = {
      {"progress counts overwrite each other", "Rendered 1 of 4 pixels (25%)\rRendered 4 of 4 pixels (100%)\r\r\nDone\r\n",
       "Rendered 4 of 4 pixels (100%)\r\nDone\r\n"},
      {"a shorter count leaves the longer's end, as on the screen", "10%\r9\r\n", "90%\r\n"},
      {"colours, title, clipboard, modes", "\x1b[1mbold\x1b[0m\x1b]0;T\x07\x1b]52;c;eA==\x07\x1b[?1049h\x1b[?25l ok\n",
       "bold ok\r\n"},
      {"control bytes and C1 go", "a\x01\x7f\x9b" "1mb\xC2\x9d" "0;x\x07" "c\n", "abc\r\n"},
      {"bytes that are no UTF-8 stay", "\xff\xC3(\xC3\xA9\n", "\xff\xC3(\xC3\xA9\r\n"},
      {"a move to another row ends the line", "row one\x1b[2;1Hrow two\r\x1b[3drow three", "row one\r\nrow two\r\nrow three"},
      {"a move on the row, erase to its end", "abcdef\x1b[3G\x1b[KX\x1b[2CY", "abX  Y"},
      {"back space and tab", "ab\bc\td\n", "ac      d\r\n"},
      {"a column far away pads at most so much", "\x1b[99999Gx", std::string(1024, ' ') + "x"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plat::PlainTextOf(c.in), c.out);
    plat::PlainText cut;
    for (char b : c.in) cut.Feed(std::string(1, b));
    EXPECT_EQ(cut.Break(), c.out);
  }
}

TEST(ControlsShown, EveryControlCharacterIsTheStandIn) {
  EXPECT_EQ(plat::ControlsShown("esc\x1b]0;T\x07.pov\x9b\xC2\x9d\xC3\xA9\xff"),
            "esc\xEF\xBF\xBD]0;T\xEF\xBF\xBD.pov\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9\xff");
}

}  // namespace
