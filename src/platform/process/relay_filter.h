// What of a program's output the relay lets through to the user's terminal:
// its text, colours, cursor moves, erases and screen modes, never a
// sequence that makes the terminal write back, run or keep something
// (queries, titles, the clipboard, palette changes, hyperlinks, strings of
// any kind). The sequences are a table, kSequenceRules, and the modes
// another, kModeRules; what is in neither is dropped. When the program ends,
// Restore turns off what it turned on.
#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/process/terminal_sequences.h"

namespace plat {

enum class Verdict {
  Pass,    // as it came (in 7-bit form)
  Drop,    // never reaches the terminal
  Modes,   // SM/RM, DECSET/DECRST: the modes of kModeRules pass, the others are dropped
  Region,  // the scroll region, kept above a reserved bottom row
};

struct SequenceRule {
  TerminalPiece::Kind kind;
  // Control: the byte. Escape: intermediates and final ("7", "(0"). Csi: the
  // marker, intermediates and final ("m", "?h", " q"). String: the introducer
  // and, for OSC, its number ("]52"); "]" alone for any other.
  std::string_view key;
  Verdict verdict;
  std::string_view restore;  // written when the program ends, where it used the sequence
  const char* what;
};
extern const std::vector<SequenceRule> kSequenceRules;

struct ModeRule {
  bool dec;  // a DEC private mode (CSI ? n h)
  int mode;
  bool onByDefault;
  const char* what;
};
extern const std::vector<ModeRule> kModeRules;

class RelayFilter {
 public:
  // reservedRow: the user's terminal row (1-based) kept for the panel's own
  // line under the program's terminal, 0 for none; utf8: the terminal reads
  // UTF-8 (else bytes 0x80-0x9F are C1 controls to it).
  explicit RelayFilter(int reservedRow = 0, bool utf8 = true) : parser_(utf8), reservedRow_(reservedRow) {}

  // The bytes that reach the terminal of what the program wrote.
  std::string Pass(std::string_view bytes);
  // The end of the output: a character cut short is given as its bytes, an
  // unfinished sequence dropped.
  std::string Finish();
  // What the program wrote as text (CR and LF included) since the last call.
  std::string TakeText();
  // Turns off what the program left on: its modes, region, colours,
  // character set and keypad, the alternate screen last.
  std::string Restore() const;
  // What Restore or EndRow would give may have changed since the last call.
  bool TakeRestoreChanged() { return std::exchange(restoreChanged_, false); }
  // Sets again what Restore turned off, the alternate screen first: the
  // program goes on after a stop.
  std::string Reapply() const;

  // The reserved row may be drawn now: the program is not on the alternate
  // screen and has saved no cursor of its own, which ours would overwrite.
  bool RowMayBeDrawn() const;
  // Something the program did may have erased the reserved row since the last call.
  bool TakeRowErased();
  // The reserved row shows text (printable, at most a row wide), the
  // program's cursor and state as they were.
  std::string DrawRow(std::string_view text) const;
  // The row's reservation begins: the cursor off the row, the region above it.
  std::string BeginRow() const;
  // The row's reservation ends: the region is the whole screen again, the row blank.
  std::string EndRow() const;
  // The user's terminal changed its size.
  void SetReservedRow(int row) {
    restoreChanged_ = restoreChanged_ || row != reservedRow_;
    reservedRow_ = row;
  }

 private:
  void Piece(const TerminalPiece& piece);
  void PassModes(const TerminalPiece& piece);
  void PassRegion(const TerminalPiece& piece);
  void Note(const TerminalPiece& piece, const SequenceRule& rule);
  void Use(const SequenceRule* rule) { restoreChanged_ = used_.insert(rule).second || restoreChanged_; }

  TerminalParser parser_;
  std::string out_, text_;
  std::string region_;  // the program's last scroll region, as passed
  int reservedRow_ = 0;
  bool restoreChanged_ = true;
  std::set<const SequenceRule*> used_;
  std::set<const ModeRule*> modesUsed_;
  std::set<int> decModesOn_, ansiModesOn_;
  bool savedCursor_ = false, rowErased_ = false, lineDrawing_ = false, shiftedOut_ = false;
};

// The rule for a piece: its row of kSequenceRules, null for one dropped
// because no row names it.
const SequenceRule* RuleFor(const TerminalPiece& piece);

}  // namespace plat
