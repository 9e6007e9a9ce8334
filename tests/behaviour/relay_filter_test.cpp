/*
 * Feeds strings of terminal bytes to the relay filter and to the plain text reader and compares
 * the exact bytes that come out. The filter is tested first for what it passes or drops, then for
 * the state it gathers on the way: the modes to undo or set again, and the row kept at the bottom
 * of the screen. The plain text tests put much the same input through the path that makes log
 * text. Many cases run whole and again byte by byte, since both classes must carry a half-read
 * sequence from one call to the next. Literals are split after some hex escapes, as in "\x1b" "7",
 * because the compiler would otherwise take the following digit or letter into the escape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process/plain_text.h"
#include "platform/process/relay_filter.h"
#include "platform/process/terminal_sequences.h"

namespace {

// `in` and `out` are built from C strings, so a zero byte in a literal would end the case there.
struct Case {
  const char* what;
  std::string in, out;
};

// The same bytes cut at every place give the same result.
std::string PassedWhole(const std::string& in) {
  // Only what Pass returns is compared. Finish is not called, so anything it would still hand out
  // for an unfinished input is not in the result.
  plat::RelayFilter filter;
  return filter.Pass(in);
}
// Puts a call boundary between all bytes, inside UTF-8 characters and escape sequences too, so a
// filter that forgot its place between calls would give another result than PassedWhole.
std::string PassedByteByByte(const std::string& in) {
  plat::RelayFilter filter;
  std::string out;
  for (char c : in) out += filter.Pass(std::string(1, c));
  return out;
}

// The log's plain text of the bytes, whole and cut at every place.
void ExpectPlainText(const Case& c) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(plat::PlainTextOf(c.in), c.out);
  plat::PlainText cut;
  // Nothing is read until Break, which closes the last line even when the input has no line end
  // and returns the whole text.
  for (char b : c.in) cut.Feed(std::string(1, b));
  EXPECT_EQ(cut.Break(), c.out);
}

// Dropping works on single parameters where it can: of modes 1049, 3 and 25 in one sequence, only
// 3 is taken out and the rest passes. The bound on strings includes the introducer: two bytes of
// ESC P and kLongestString x's leave two x's over as text. Changing how the bound is counted
// changes that case.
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
      {"8-bit C1 bytes are no characters in UTF-8", "\x9d" "0;x\x07ok\x9b" "1m", "\xEF\xBF\xBD" "0;x\x07ok\xEF\xBF\xBD" "1m"},
      {"C1 in UTF-8: OSC, CSI", "\xC2\x9d" "0;PWNED\x07ok\xC2\x9b" "2J", "ok\x1b[2J"},
      {"a string cut by ESC begins a new sequence", "\x1b]0;PWN\x1b[1mx", "\x1b[1mx"},
      {"CAN breaks off a sequence", "\x1b[1\x18m", "m"},
      {"bytes that are no UTF-8 are the stand-in", "\xff\xC3(", "\xEF\xBF\xBD\xEF\xBF\xBD("},
      {"a string that never ends is cut at the line's end", "\x1b]0;PWNED\r\nline 1\r\nline 2", "\r\nline 1\r\nline 2"},
      {"a string is cut at its bound", "\x1bP" + std::string(plat::TerminalParser::kLongestString, 'x'), "xx"},
      {"ST ends a string as the character U+009C, not as a byte of another",
       "\x1b]0;\xE2\x9C\x9C\xC2\x9Cok", "ok"},
      {"a sequence too long to keep is dropped", "\x1b[" + std::string(300, '1') + "mx", "x"},
      {"screen's window name shows as text", "\x1bkname\x1b\\", "name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PassedWhole(c.in), c.out);
    // The same expectation as for the whole input: how the program's writes happen to be split
    // must not show on the screen.
    EXPECT_EQ(PassedByteByByte(c.in), c.out);
  }
}

TEST(RelayFilter, InEightBitOutputTheBytes0x80To0x9FAreC1Controls) {
  const Case cases[] = {
      {"OSC, CSI", "\x9d" "0;PWNED\x07ok\x9b" "1m", "ok\x1b[1m"},
      {"DCS ended by ST", "\x90q#0\x9cok", "ok"},
      {"bytes that are no UTF-8 pass as they are", "\xff\xC3(", "\xff\xC3("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 0 keeps no row at the bottom; false switches off the reading as UTF-8.
    plat::RelayFilter filter(0, false);
    EXPECT_EQ(filter.Pass(c.in) + filter.Finish(), c.out);
  }
}

// Checks the rule table itself, so a new row that lets a string through fails here even when no
// case above uses it.
TEST(RelayFilter, EveryRowOfTheTableIsWhatItSaysAndNoStringEverPasses) {
  for (const plat::SequenceRule& rule : plat::kSequenceRules) {
    SCOPED_TRACE(rule.what);
    if (rule.kind == plat::TerminalPiece::Kind::String) {
      EXPECT_EQ(rule.verdict, plat::Verdict::Drop);
    }
    // A dropped sequence never reaches the terminal, so there is nothing to undo and its row must
    // not name a restore.
    if (rule.verdict == plat::Verdict::Drop) {
      EXPECT_TRUE(rule.restore.empty());
    }
  }
  // A further set of OSC numbers that must give no output at all. The failure message prints from
  // drop + 1, leaving out the ESC, so that a failing test does not send the sequence to the
  // terminal it runs in.
  for (const char* drop : {"\x1b]1;x\x07", "\x1b]7;file:///\x07", "\x1b]133;A\x07", "\x1b]777;notify;a;b\x07",
                           "\x1b]1337;x\x07", "\x1b]9;x\x07"})
    EXPECT_EQ(PassedWhole(drop), "") << drop + 1;
}

// The order in Restore matters. Setting the scroll region homes the cursor, so the reset is
// wrapped in ESC 7 and ESC 8, and the alternate screen is left last. With origin mode used, the
// cursor goes to row 999 instead, which the terminal limits to its last row. Autowrap is restored
// to on, the other listed modes to off, and the hidden cursor is shown.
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
    // Pass is called for the state it records; the bytes it returns are covered by the other
    // tests.
    filter.Pass(c.in);
    EXPECT_EQ(filter.Restore(), c.restore);
  }
}

// After a stop the program goes on in the terminal it had set up.
TEST(RelayFilter, WhatTheProgramLeftOnIsSetAgainAfterAStop) {
  // reservedRow 0 means no row is kept. With row 25 kept, the program's region 3 to 40 is set
  // again as 3 to 24, the form in which it was passed on.
  struct Case {
    const char* what;
    int reservedRow;
    std::string in, reapply;
  } cases[] = {
      {"nothing used, nothing to set", 0, "plain text\r\n", ""},
      {"the alternate screen first, then the modes and the region",
       0, "\x1b[4h\x1b[?7l\x1b[?6h\x1b[3;10r\x1b[?1049h\x1b[?25l",
       "\x1b[?1049h\x1b[4h\x1b[?6h\x1b[?7l\x1b[?25l\x1b" "7\x1b[3;10r\x1b" "8"},
      {"modes turned back are left alone", 0, "\x1b[?1049h\x1b[?25l\x1b[?1049l\x1b[?25h", ""},
      {"line drawing and shift out", 0, "\x1b(0\x0e", "\x1b(0\x0e"},
      {"the region as it was passed, above the kept row", 25, "\x1b[3;40r", "\x1b" "7\x1b[3;24r\x1b" "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RelayFilter filter(c.reservedRow);
    filter.Pass(c.in);
    // Reapply runs the other way round from Restore: the alternate screen comes first, so that the
    // rest is set on it. A mode turned on and off again leaves nothing to reapply.
    EXPECT_EQ(filter.Reapply(), c.reapply);
  }
  // What undoes it is given anew only when it may have changed.
  plat::RelayFilter filter(25);
  // Taking the flag clears it. It starts as true, so a caller that asks before any output still
  // learns that it has to fetch the restore bytes once.
  EXPECT_TRUE(filter.TakeRestoreChanged()) << "at first";
  EXPECT_FALSE(filter.TakeRestoreChanged());
  filter.Pass("text\x1b[1;1H");
  EXPECT_FALSE(filter.TakeRestoreChanged()) << "text and a cursor move";
  filter.Pass("\x1b[?25l");
  EXPECT_TRUE(filter.TakeRestoreChanged()) << "a mode";
  // Showing and hiding the cursor within one call ends where it began, so what counts is the
  // resulting state and not that a mode sequence was seen.
  filter.Pass("\x1b[?25h\x1b[?25l");
  EXPECT_FALSE(filter.TakeRestoreChanged()) << "the same mode again";
  filter.Pass("\x1b[31m");
  EXPECT_TRUE(filter.TakeRestoreChanged()) << "a colour";
  // The kept row is part of what has to be undone, so moving it counts as a change though the
  // program wrote nothing.
  filter.SetReservedRow(30);
  EXPECT_TRUE(filter.TakeRestoreChanged()) << "the kept row moved";
}

// The steps share one filter and build on each other, so their order cannot be changed freely.
TEST(RelayFilter, AReservedRowStaysUnderTheProgramsRegionAndIsDrawnOnlyWhereItIsSafe) {
  plat::RelayFilter filter(25);
  // The newline scrolls the screen when the cursor is on the last row, and the move up puts it
  // back above the kept row. Only then is the region cut to rows 1 to 24, between a save and a
  // restore because setting it homes the cursor.
  EXPECT_EQ(filter.BeginRow(), "\n\x1b[A\x1b" "7\x1b[1;24r\x1b" "8");
  // The program's region ends above the row.
  EXPECT_EQ(filter.Pass("\x1b[r\x1b[3;40r\x1b[2;10r"), "\x1b[1;24r\x1b[3;24r\x1b[2;10r");
  EXPECT_TRUE(filter.RowMayBeDrawn());
  EXPECT_EQ(filter.DrawRow("Scene 1 of 1"), "\x1b" "7\x1b[25;1H\x1b[0;7mScene 1 of 1\x1b[m\x1b[K\x1b" "8");
  // Its state is put aside for the row and back after it.
  filter.Pass("\x1b[4h\x1b(0");
  // Insert mode would push the row's old text aside and line drawing would change its letters, so
  // both are switched off first. Insert mode is turned on again by hand; the character set comes
  // back with ESC 8, which restores it along with the cursor.
  EXPECT_EQ(filter.DrawRow("x"), "\x1b" "7\x1b[4l\x1b(B\x1b[25;1H\x1b[0;7mx\x1b[m\x1b[K\x1b[4h\x1b" "8");
  // Erasing the display ignores the scroll region and so wipes the kept row too. The flag tells
  // the caller to draw it again, and reading it clears it.
  filter.Pass("\x1b[2J");
  EXPECT_TRUE(filter.TakeRowErased());
  EXPECT_FALSE(filter.TakeRowErased());
  // On the alternate screen, or with a cursor of its own saved, the row is not drawn.
  filter.Pass("\x1b[?1049h");
  EXPECT_FALSE(filter.RowMayBeDrawn());
  filter.Pass("\x1b[?1049l");
  EXPECT_TRUE(filter.RowMayBeDrawn());
  // DrawRow saves the cursor with ESC 7 itself, and the terminal has one place for it, so drawing
  // now would overwrite the position the program saved.
  filter.Pass("\x1b" "7");
  EXPECT_FALSE(filter.RowMayBeDrawn());
  EXPECT_EQ(filter.EndRow(), "\x1b" "7\x1b[r\x1b[25;1H\x1b[m\x1b[K\x1b" "8");
  // Its text: what the program wrote, sequences removed.
  plat::RelayFilter text(25);
  // The carriage return stays in the text, since progress lines end with it, while the colours and
  // the title are gone. The first TakeText empties the store, so the second call gives nothing.
  text.Pass("\x1b[1mRendered 1 of 4\x1b[m\r\x1b]0;t\x07");
  EXPECT_EQ(text.TakeText(), "Rendered 1 of 4\r");
  EXPECT_EQ(text.TakeText(), "");
}

// A line is kept as cells that later text overwrites: "10%", a return and "9" leave "90%". A tab
// goes to the next stop of eight columns, so "ac" gets six spaces before the d. A jump to column
// 99999 pads with 1024 spaces at most, and a bare LF comes out as CR LF.
TEST(PlainText, EveryControlSequenceRemovedAndEachLineAsItWasLastShown) {
  const Case cases[] = {
      {"progress counts overwrite each other", "Rendered 1 of 4 pixels (25%)\rRendered 4 of 4 pixels (100%)\r\r\nDone\r\n",
       "Rendered 4 of 4 pixels (100%)\r\nDone\r\n"},
      {"a shorter count leaves the longer's end, as on the screen", "10%\r9\r\n", "90%\r\n"},
      {"colours, title, clipboard, modes", "\x1b[1mbold\x1b[0m\x1b]0;T\x07\x1b]52;c;eA==\x07\x1b[?1049h\x1b[?25l ok\n",
       "bold ok\r\n"},
      {"control bytes and C1 characters go", "a\x01\x7f" "b\xC2\x9d" "0;x\x07" "c\n", "abc\r\n"},
      {"bytes that are no UTF-8 are the stand-in", "\xff\xC3(\xC3\xA9\n", "\xEF\xBF\xBD\xEF\xBF\xBD(\xC3\xA9\r\n"},
      {"a move to another row ends the line", "row one\x1b[2;1Hrow two\r\x1b[3drow three", "row one\r\nrow two\r\nrow three"},
      {"a move on the row, erase to its end", "abcdef\x1b[3G\x1b[KX\x1b[2CY", "abX  Y"},
      {"back space and tab", "ab\bc\td\n", "ac      d\r\n"},
      {"a column far away pads at most so much", "\x1b[99999Gx", std::string(1024, ' ') + "x"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) ExpectPlainText(c);
}

TEST(PlainText, AStringThatNeverEndsIsCutWithANoteAndTheLinesAfterItAreKept) {
  // The count takes in the introducer: ESC ] 0 ; and "title" make 9 bytes. A C1 introducer written
  // in UTF-8 counts as its two bytes, which gives 5 for the DCS case, and with 4100 A's after ESC
  // _ the cut at 4096 leaves 6 A's as text.
  const std::string note9 = "[an unterminated terminal sequence of 9 bytes was left out]";
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"an OSC cut at the line's end", "before\r\n\x1b]0;title\r\nline 1\r\nline 2\r\n",
       "before\r\n" + note9 + "\r\nline 1\r\nline 2\r\n"},
      {"a DCS in the middle of a line, cut at a carriage return", "ab\x1bPq#0;2;0\rcd\n",
       "cd[an unterminated terminal sequence of 9 bytes was left out]\r\n"},
      {"a DCS as the C1 character in UTF-8", "\xC2\x90q#0\r\nok\n",
       "[an unterminated terminal sequence of 5 bytes was left out]\r\nok\r\n"},
      {"an APC cut at its bound, the rest is text", "\x1b_" + std::string(4100, 'A') + "\n",
       "[an unterminated terminal sequence of 4096 bytes was left out]AAAAAA\r\n"},
      {"a PM at the output's end", "x\x1b^abc", "x[an unterminated terminal sequence of 5 bytes was left out]"},
      {"an ended string leaves no note", "a\x1b]0;t\x07" "b\x1bPx\x1b\\c\x1bXs\xC2\x9c" "d\n", "abcd\r\n"},
      {"each stray C1 byte is the stand-in, the line kept",
       "a\x90" "b\x98" "c\x9d" "d\x9e" "e\x9f" "f\x9b" "1m\x9c\r\nnext\n",
       "a" + fffd + "b" + fffd + "c" + fffd + "d" + fffd + "e" + fffd + "f" + fffd + "1m" + fffd + "\r\nnext\r\n"},
      {"a UTF-8 character cut short: a stand-in a byte", "\xE2\x94x\xE2\x94", fffd + fffd + "x" + fffd + fffd},
  };
  for (const Case& c : cases) ExpectPlainText(c);
}

TEST(ControlsShown, EveryControlCharacterAndByteThatIsNoUtf8IsTheStandIn) {
  EXPECT_EQ(plat::ControlsShown("esc\x1b]0;T\x07.pov\x9b\xC2\x9d\xC3\xA9\xff"),
            "esc\xEF\xBF\xBD]0;T\xEF\xBF\xBD.pov\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD");
}

}  // namespace
