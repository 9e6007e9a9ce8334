/*
 * Passes on only the terminal sequences its tables allow, and tracks the terminal state they leave
 * behind. Pass and Finish drive the parser; Piece looks each sequence up, drops the unknown,
 * rewrites modes and the scroll region, and sends on the rest. What the program used is noted on
 * the way: from it Restore writes the undo, Reapply the way back to the program's state, and
 * DrawRow a line on the reserved row that leaves the program's cursor and modes as they were.
 * DrawRow checks nothing itself, so RowMayBeDrawn has to be asked first.
 */
#include "platform/process/relay_filter.h"

#include <algorithm>
#include <utility>

namespace plat {

namespace {

using K = TerminalPiece::Kind;
constexpr Verdict kPass = Verdict::Pass, kDrop = Verdict::Drop;

}  // namespace

// clang-format off
const std::vector<SequenceRule> kSequenceRules = {
    // kind        key      verdict         restore        what
    {K::Control,   "\x07",  kPass,          "",            "BEL: the bell"},
    {K::Control,   "\x08",  kPass,          "",            "BS: back one cell"},
    {K::Control,   "\x09",  kPass,          "",            "HT: next tab stop"},
    {K::Control,   "\x0a",  kPass,          "",            "LF: next line"},
    {K::Control,   "\x0b",  kPass,          "",            "VT: next line"},
    {K::Control,   "\x0c",  kPass,          "",            "FF: next line"},
    {K::Control,   "\x0d",  kPass,          "",            "CR: to the line's start"},
    {K::Control,   "\x0e",  kPass,          "\x0f",        "SO: the G1 character set"},
    {K::Control,   "\x0f",  kPass,          "",            "SI: the G0 character set"},
    {K::Control,   "\x05",  kDrop,          "",            "ENQ: the terminal sends its answerback"},
    {K::Escape,    "7",     kPass,          "",            "DECSC: save the cursor"},
    {K::Escape,    "8",     kPass,          "",            "DECRC: restore the cursor"},
    {K::Escape,    "D",     kPass,          "",            "IND: down, scrolling"},
    {K::Escape,    "E",     kPass,          "",            "NEL: next line"},
    {K::Escape,    "M",     kPass,          "",            "RI: up, scrolling"},
    {K::Escape,    "=",     kPass,          "\x1b>",       "DECKPAM: application keypad"},
    {K::Escape,    ">",     kPass,          "",            "DECKPNM: numeric keypad"},
    {K::Escape,    "(B",    kPass,          "",            "G0 is ASCII"},
    {K::Escape,    "(0",    kPass,          "\x1b(B",      "G0 is line drawing"},
    {K::Escape,    "c",     kDrop,          "",            "RIS: full reset (palette, title stack, window)"},
    {K::Escape,    "Z",     kDrop,          "",            "DECID: the terminal answers its identity"},
    {K::Escape,    "H",     kDrop,          "",            "HTS: tab stops outlive the program"},
    {K::Escape,    "#8",    kDrop,          "",            "DECALN: the screen filled with E"},
    {K::Escape,    " G",    kDrop,          "",            "S8C1T: 8-bit answers"},
    {K::Escape,    "%G",    kDrop,          "",            "the terminal's character encoding"},
    {K::Escape,    "k",     kDrop,          "",            "screen and tmux: the window's name"},
    {K::Escape,    "N",     kDrop,          "",            "SS2: one character of G2"},
    {K::Escape,    "O",     kDrop,          "",            "SS3: one character of G3"},
    {K::Csi,       "A",     kPass,          "",            "CUU: cursor up"},
    {K::Csi,       "B",     kPass,          "",            "CUD: cursor down"},
    {K::Csi,       "C",     kPass,          "",            "CUF: cursor forward"},
    {K::Csi,       "D",     kPass,          "",            "CUB: cursor back"},
    {K::Csi,       "E",     kPass,          "",            "CNL: next line"},
    {K::Csi,       "F",     kPass,          "",            "CPL: previous line"},
    {K::Csi,       "G",     kPass,          "",            "CHA: to a column"},
    {K::Csi,       "`",     kPass,          "",            "HPA: to a column"},
    {K::Csi,       "a",     kPass,          "",            "HPR: columns forward"},
    {K::Csi,       "d",     kPass,          "",            "VPA: to a row"},
    {K::Csi,       "e",     kPass,          "",            "VPR: rows down"},
    {K::Csi,       "H",     kPass,          "",            "CUP: to a cell"},
    {K::Csi,       "f",     kPass,          "",            "HVP: to a cell"},
    {K::Csi,       "I",     kPass,          "",            "CHT: tab stops forward"},
    {K::Csi,       "Z",     kPass,          "",            "CBT: tab stops back"},
    {K::Csi,       "J",     kPass,          "",            "ED: erase in the screen"},
    {K::Csi,       "K",     kPass,          "",            "EL: erase in the line"},
    {K::Csi,       "?J",    kPass,          "",            "DECSED: selective erase in the screen"},
    {K::Csi,       "?K",    kPass,          "",            "DECSEL: selective erase in the line"},
    {K::Csi,       "X",     kPass,          "",            "ECH: erase characters"},
    {K::Csi,       "P",     kPass,          "",            "DCH: delete characters"},
    {K::Csi,       "@",     kPass,          "",            "ICH: insert blanks"},
    {K::Csi,       "L",     kPass,          "",            "IL: insert lines"},
    {K::Csi,       "M",     kPass,          "",            "DL: delete lines"},
    {K::Csi,       "S",     kPass,          "",            "SU: scroll up"},
    {K::Csi,       "T",     kPass,          "",            "SD: scroll down (one number; five is a mouse answer)"},
    {K::Csi,       "b",     kPass,          "",            "REP: repeat the last character"},
    {K::Csi,       "m",     kPass,          "\x1b[m",      "SGR: colours and attributes"},
    {K::Csi,       "s",     kPass,          "",            "SCOSC: save the cursor"},
    {K::Csi,       "u",     kPass,          "",            "SCORC: restore the cursor"},
    {K::Csi,       " q",    kPass,          "\x1b[0 q",    "DECSCUSR: the cursor's shape"},
    {K::Csi,       "r",     Verdict::Region, "",           "DECSTBM: the scroll region"},
    {K::Csi,       "h",     Verdict::Modes, "",            "SM: set modes"},
    {K::Csi,       "l",     Verdict::Modes, "",            "RM: reset modes"},
    {K::Csi,       "?h",    Verdict::Modes, "",            "DECSET: set private modes"},
    {K::Csi,       "?l",    Verdict::Modes, "",            "DECRST: reset private modes"},
    {K::Csi,       "n",     kDrop,          "",            "DSR: the terminal answers its status or the cursor's place"},
    {K::Csi,       "?n",    kDrop,          "",            "DECDSR: the terminal answers"},
    {K::Csi,       "c",     kDrop,          "",            "DA1: the terminal answers its attributes"},
    {K::Csi,       ">c",    kDrop,          "",            "DA2: the terminal answers its version"},
    {K::Csi,       "=c",    kDrop,          "",            "DA3: the terminal answers its unit id"},
    {K::Csi,       "x",     kDrop,          "",            "DECREQTPARM: the terminal answers"},
    {K::Csi,       ">q",    kDrop,          "",            "XTVERSION: the terminal answers its name"},
    {K::Csi,       "$p",    kDrop,          "",            "DECRQM: the terminal answers a mode"},
    {K::Csi,       "?$p",   kDrop,          "",            "DECRQM: the terminal answers a mode"},
    {K::Csi,       "t",     kDrop,          "",            "window operations: titles, size, reports"},
    {K::Csi,       "i",     kDrop,          "",            "MC: the screen to the printer"},
    {K::Csi,       "?i",    kDrop,          "",            "MC: the screen to the printer"},
    {K::Csi,       "?S",    kDrop,          "",            "XTSMGRAPHICS: the terminal answers"},
    {K::Csi,       "*y",    kDrop,          "",            "DECRQCRA: the terminal answers a checksum"},
    {K::Csi,       "?u",    kDrop,          "",            "the terminal answers its keyboard flags"},
    {K::Csi,       ">u",    kDrop,          "",            "keyboard flags: what keys send"},
    {K::Csi,       "=u",    kDrop,          "",            "keyboard flags: what keys send"},
    {K::Csi,       ">m",    kDrop,          "",            "modifyOtherKeys: what keys send"},
    {K::Csi,       "g",     kDrop,          "",            "TBC: tab stops outlive the program"},
    {K::Csi,       "!p",    kDrop,          "",            "DECSTR: soft reset"},
    {K::Csi,       "?r",    kDrop,          "",            "XTRESTORE: modes from the terminal's store"},
    {K::Csi,       "?s",    kDrop,          "",            "XTSAVE: modes into the terminal's store"},
    {K::String,    "]0",    kDrop,          "",            "OSC 0: window title and icon name"},
    {K::String,    "]1",    kDrop,          "",            "OSC 1: icon name"},
    {K::String,    "]2",    kDrop,          "",            "OSC 2: window title"},
    {K::String,    "]4",    kDrop,          "",            "OSC 4: palette colours (a ? asks for them)"},
    {K::String,    "]7",    kDrop,          "",            "OSC 7: the current directory"},
    {K::String,    "]8",    kDrop,          "",            "OSC 8: a hyperlink"},
    {K::String,    "]10",   kDrop,          "",            "OSC 10: the text colour"},
    {K::String,    "]11",   kDrop,          "",            "OSC 11: the background colour"},
    {K::String,    "]12",   kDrop,          "",            "OSC 12: the cursor colour"},
    {K::String,    "]52",   kDrop,          "",            "OSC 52: the clipboard, written or read"},
    {K::String,    "]104",  kDrop,          "",            "OSC 104: the palette reset"},
    {K::String,    "]133",  kDrop,          "",            "OSC 133: shell prompt marks"},
    {K::String,    "]777",  kDrop,          "",            "OSC 777: desktop notifications"},
    {K::String,    "]",     kDrop,          "",            "any other OSC: the terminal's own settings"},
    {K::String,    "P",     kDrop,          "",            "DCS: DECRQSS, XTGETTCAP, sixels, keys, tmux pass-through"},
    {K::String,    "_",     kDrop,          "",            "APC: kitty graphics and their answers"},
    {K::String,    "^",     kDrop,          "",            "PM: a privacy message"},
    {K::String,    "X",     kDrop,          "",            "SOS: a string"},
};

// PassModes drops a mode that has no row here, so a new mode needs one before programs can use it.
// The default column is the state that Restore sets, whatever the terminal had before the run: a
// program that touched mode 7 is followed by ESC [?7h, one that touched mode 1000 by ESC [?1000l.
const std::vector<ModeRule> kModeRules = {
    // dec    mode  on by default  what
    {false,   4,    false,         "IRM: insert"},
    {true,    1,    false,         "DECCKM: cursor keys send application sequences"},
    {true,    5,    false,         "DECSCNM: reverse video"},
    {true,    6,    false,         "DECOM: origin in the scroll region"},
    {true,    7,    true,          "DECAWM: wrap at the line's end"},
    {true,    8,    true,          "DECARM: keys repeat"},
    {true,    9,    false,         "X10 mouse reports"},
    {true,    12,   false,         "the cursor blinks"},
    {true,    25,   true,          "DECTCEM: the cursor is shown"},
    {true,    45,   false,         "reverse wrap"},
    {true,    66,   false,         "DECNKM: application keypad"},
    {true,    1000, false,         "mouse reports"},
    {true,    1002, false,         "mouse reports with motion"},
    {true,    1003, false,         "mouse reports of all motion"},
    {true,    1004, false,         "focus reports"},
    {true,    1005, false,         "UTF-8 mouse reports"},
    {true,    1006, false,         "SGR mouse reports"},
    {true,    1007, false,         "the wheel sends cursor keys"},
    {true,    1015, false,         "urxvt mouse reports"},
    {true,    1016, false,         "mouse reports in pixels"},
    {true,    2004, false,         "marked pastes"},
    {true,    2026, false,         "synchronized output"},
    {true,    47,   false,         "the alternate screen"},
    {true,    1047, false,         "the alternate screen"},
    {true,    1048, false,         "the cursor saved or restored"},
    {true,    1049, false,         "the alternate screen, the cursor saved"},
};
// clang-format on

namespace {

// The number is enough without the DEC flag, since kModeRules has these three only as DEC modes.
// They are kept apart because switching screens has to come at a certain point in Restore and
// Reapply.
bool IsAlternateScreen(int mode) { return mode == 47 || mode == 1047 || mode == 1049; }

// The table's key for a piece: what tells one sequence from another, without its numbers. ESC
// [?25h gives "?h", ESC [2 q gives " q", ESC (0 gives "(0", and a string that begins ]52;c gives
// "]52".
std::string Key(const TerminalPiece& piece) {
  switch (piece.kind) {
    case K::Text: break;
    case K::Control: return std::string(1, piece.control);
    case K::Escape: return std::string(piece.intermediates) + piece.final;
    case K::Csi: {
      std::string key;
      if (char marker = piece.Marker()) key += marker;
      return key + std::string(piece.intermediates) + piece.final;
    }
    case K::String: {
      std::string key(1, piece.final);
      if (piece.final == ']')
        for (char c : piece.params) {
          // For an OSC the leading digits are its command; from the first other character on it is
          // content and must not enter the key, or no rule would match.
          if (c < '0' || c > '9') break;
          key += c;
        }
      return key;
    }
  }
  return "";
}

// Matches the whole key, so "J" and "?J" need a row each. Null means the table does not know the
// sequence, which Piece treats like a drop.
const SequenceRule* Find(K kind, std::string_view key) {
  for (const SequenceRule& rule : kSequenceRules)
    if (rule.kind == kind && rule.key == key) return &rule;
  return nullptr;
}

// The flag is part of the match because the same number means different things: 4 is insert mode,
// while ?4 has no row and is not found.
const ModeRule* FindMode(bool dec, int mode) {
  for (const ModeRule& rule : kModeRules)
    if (rule.dec == dec && rule.mode == mode) return &rule;
  return nullptr;
}

std::string SetMode(const ModeRule& rule, bool on) {
  return std::string("\x1b[") + (rule.dec ? "?" : "") + std::to_string(rule.mode) + (on ? "h" : "l");
}

// Writes the sequence anew from its parsed parts, so that it leaves with ESC or ESC [ however it
// was introduced. A string gives nothing; its rules are all drops, so Piece does not get this far
// with one.
std::string InSevenBits(const TerminalPiece& piece) {
  switch (piece.kind) {
    case K::Text: return std::string(piece.text);
    case K::Control: return std::string(1, piece.control);
    case K::Escape: return "\x1b" + std::string(piece.intermediates) + piece.final;
    case K::Csi: return "\x1b[" + std::string(piece.params) + std::string(piece.intermediates) + piece.final;
    case K::String: break;
  }
  return "";
}

}  // namespace

const SequenceRule* RuleFor(const TerminalPiece& piece) {
  if (piece.kind == K::Text) return nullptr;
  std::string key = Key(piece);
  const SequenceRule* rule = Find(piece.kind, key);
  // Only strings fall back to a general rule: ]9 has no row of its own and takes that of "]". An
  // unknown control, escape or CSI sequence stays without a rule.
  if (!rule && piece.kind == K::String) rule = Find(K::String, std::string(1, piece.final));
  return rule;
}

std::string RelayFilter::Pass(std::string_view bytes) {
  parser_.Feed(bytes, [this](const TerminalPiece& piece) { Piece(piece); });
  return std::exchange(out_, {});
}

std::string RelayFilter::Finish() {
  parser_.Finish([this](const TerminalPiece& piece) { Piece(piece); });
  return std::exchange(out_, {});
}

// The text gathers apart from the relayed output and over as many calls of Pass as it takes, until
// it is fetched here; fetching it empties it.
std::string RelayFilter::TakeText() { return std::exchange(text_, {}); }

void RelayFilter::Piece(const TerminalPiece& piece) {
  if (piece.kind == K::Text) {
    out_ += piece.text;
    text_ += piece.text;
    return;
  }
  const SequenceRule* rule = RuleFor(piece);
  // An overlong sequence is dropped even where its rule says pass. This stands before the verdicts
  // below, so such a sequence changes neither the output nor the noted state.
  if (!rule || rule->verdict == Verdict::Drop || piece.overlong) return;
  // SD with more numbers is the start of a mouse highlight, which asks the
  // terminal to answer.
  if (piece.kind == K::Csi && piece.final == 'T' && piece.NumberCount() > 1) return;
  if (rule->verdict == Verdict::Modes) return PassModes(piece);
  if (rule->verdict == Verdict::Region) return PassRegion(piece);
  Note(piece, *rule);
  out_ += InSevenBits(piece);
  // Of the controls only CR and LF reach the text, so that its reader can tell where lines end or
  // start over; tabs, backspaces and the like go to the terminal alone.
  if (piece.kind == K::Control && (piece.control == '\r' || piece.control == '\n')) text_ += piece.control;
}

// Records what a passed sequence leaves behind. Mode and region sequences do not come here:
// PassModes and PassRegion keep their own record.
void RelayFilter::Note(const TerminalPiece& piece, const SequenceRule& rule) {
  if (!rule.restore.empty()) Use(&rule);
  std::string_view key = rule.key;
  // The terminal has one saved cursor, and DrawRow saves over it. From here on RowMayBeDrawn
  // therefore says no; a later restore does not clear the flag, since a program may return to the
  // same saved place again and again.
  if (piece.kind == K::Escape && (key == "7")) savedCursor_ = true;
  if (piece.kind == K::Csi && key == "s") savedCursor_ = true;
  // Erasing in the screen does not stop at the scroll region, so it can take the reserved row with
  // it. The number is not looked at: ESC [1J counts too, at the cost of one needless redraw at
  // most.
  if (piece.kind == K::Csi && key == "J") rowErased_ = true;
  // Besides the undo text in the table, the present character set has to be known: DrawRow must
  // leave line drawing for its own text, and Reapply must bring it back.
  if (piece.kind == K::Escape && key == "(0") lineDrawing_ = true;
  if (piece.kind == K::Escape && key == "(B") lineDrawing_ = false;
  if (piece.kind == K::Control) {
    if (piece.control == 0x0e) shiftedOut_ = true;
    if (piece.control == 0x0f) shiftedOut_ = false;
  }
}

// Splits a list of modes and passes on the known ones in a single sequence. ESC [?25;9999;1000h
// becomes ESC [?25;1000h; when no mode of the list is known, nothing is written.
void RelayFilter::PassModes(const TerminalPiece& piece) {
  bool dec = piece.Marker() == '?', on = piece.final == 'h';
  std::string kept;
  for (size_t k = 0; k < piece.NumberCount(); ++k) {
    // A number left out reads as -1, which no rule has, so it is skipped like an unknown mode.
    const ModeRule* rule = FindMode(dec, piece.Number(k, -1));
    if (!rule) continue;
    // The insert stands left of the || so that it runs even when the flag is already set. A mode
    // is entered when it is turned off as well: after ESC [?25l the cursor has to be shown again.
    restoreChanged_ = modesUsed_.insert(rule).second || restoreChanged_;
    // This set holds the modes that are on now, while modesUsed_ holds those ever touched. Reapply
    // needs both: a mode that was touched but is not in here was last turned off.
    std::set<int>& modes = dec ? decModesOn_ : ansiModesOn_;
    if (on) modes.insert(rule->mode);
    else modes.erase(rule->mode);
    if (rule->dec && rule->mode == 1048 && on) savedCursor_ = true;
    // Entering or leaving the alternate screen replaces what is shown, the reserved row included,
    // so either direction asks for a redraw.
    if (IsAlternateScreen(rule->mode)) rowErased_ = true;
    kept += (kept.empty() ? "" : ";") + std::to_string(rule->mode);
  }
  if (!kept.empty()) out_ += std::string("\x1b[") + (dec ? "?" : "") + kept + piece.final;
}

// With a reserved row the program's terminal is a row shorter: its region
// ends above the row at the latest.
void RelayFilter::PassRegion(const TerminalPiece& piece) {
  if (!piece.intermediates.empty() || piece.Marker()) return;
  // The rule's restore text is empty, yet it is entered among the used ones: Restore looks for it
  // there and then writes the region's reset itself, with the cursor moves that this needs.
  Use(Find(K::Csi, "r"));
  // Without a reserved row, or with one that would leave no row above it, the program's region
  // goes through as it came.
  if (reservedRow_ <= 1) {
    region_ = InSevenBits(piece);
  } else {
    // With row 24 reserved the last usable row is 23: ESC [r becomes 1;23, ESC [5;24r becomes
    // 5;23, and a bottom of 0 stands for 23 as well.
    int last = reservedRow_ - 1;
    int top = std::min(std::max(piece.Number(0, 1), 1), last);
    int bottom = piece.Number(1, last);
    bottom = bottom < 1 || bottom > last ? last : bottom;
    // A region needs two rows at least. 30;40 is cut to 23;23 here and not sent, and region_ keeps
    // the one set before, which is still in force on the terminal.
    if (bottom <= top) return;
    region_ = "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
  }
  out_ += region_;
}

// Undoes whatever was used, even if the program has tidied up itself: the modes go to their
// defaults without a look at their present state. It changes nothing here, so it can be asked for
// again after each change.
std::string RelayFilter::Restore() const {
  std::string out;
  for (const SequenceRule* rule : used_) out += rule->restore;
  bool origin = false, region = used_.count(Find(K::Csi, "r")) > 0;
  std::string screens;
  for (const ModeRule* rule : modesUsed_) {
    // Resetting 1048 would not undo anything but move the cursor to the saved place.
    if (rule->dec && rule->mode == 1048) continue;
    if (rule->dec && rule->mode == 6) origin = true;
    std::string set = SetMode(*rule, rule->onByDefault);
    (IsAlternateScreen(rule->mode) ? screens : out) += set;
  }
  // The region's reset takes the cursor home: it comes back where it was,
  // unless origin mode's reset has taken it home already.
  if (region) out += origin ? "\x1b[r" : "\x1b" "7\x1b[r\x1b" "8";
  // Origin mode's reset has left the cursor at the top, where the next output would overwrite the
  // program's. Terminals stop at their last row, so 999 means the bottom one.
  if (origin) out += "\x1b[999;1H";
  // Leaving the alternate screen comes last: 1049's reset brings the cursor back to where it was
  // on the main screen, and the moves above would spoil that if they followed.
  return out + screens;
}

// The counterpart of Restore, for a program that goes on after its modes were undone. Here the
// alternate screen comes first, so that the region and the cursor moves around it apply to the
// screen the program was using.
std::string RelayFilter::Reapply() const {
  std::string screens, out;
  for (const ModeRule* rule : modesUsed_) {
    if (rule->dec && rule->mode == 1048) continue;
    // Only what differs from the default is written. A hidden cursor is off where the default is
    // on and gives ESC [?25l; a mode the program has already put back gives nothing.
    bool on = (rule->dec ? decModesOn_ : ansiModesOn_).count(rule->mode) > 0;
    if (on != rule->onByDefault) (IsAlternateScreen(rule->mode) ? screens : out) += SetMode(*rule, on);
  }
  if (lineDrawing_) out += "\x1b(0";
  if (shiftedOut_) out += "\x0e";
  // The region's setting takes the cursor home: it comes back where it was.
  if (!region_.empty()) out += "\x1b" "7" + region_ + "\x1b" "8";
  return screens + out;
}

// No row is drawn on the alternate screen, which a program that switches to it lays out as a
// whole, nor once the program has saved the cursor, since DrawRow would replace that saved place
// with its own.
bool RelayFilter::RowMayBeDrawn() const {
  if (reservedRow_ <= 0 || savedCursor_) return false;
  for (int mode : decModesOn_)
    if (IsAlternateScreen(mode)) return false;
  return true;
}

// Reading clears the flag, so one erasure leads to one redraw; a caller that cannot draw just then
// has to remember it.
bool RelayFilter::TakeRowErased() { return std::exchange(rowErased_, false); }

// ESC 7 and ESC 8 around the row keep the cursor's place, the colours, origin mode and the
// character sets. Insert mode is not part of what they save, so it is turned off and on again by
// hand. The text is written as given, neither cut nor checked, so the caller must pass printable
// text that fits the row.
std::string RelayFilter::DrawRow(std::string_view text) const {
  bool insert = ansiModesOn_.count(4) > 0, origin = decModesOn_.count(6) > 0;
  std::string out = "\x1b" "7";
  // In origin mode rows count from the region's top and the cursor cannot leave the region, so the
  // reserved row below it would be out of reach.
  if (origin) out += "\x1b[?6l";
  // In insert mode the new text would push the old row to the right instead of replacing it.
  if (insert) out += "\x1b[4l";
  // With a line drawing set in use, the row's letters would come out as line pieces.
  if (shiftedOut_) out += "\x0f";
  if (lineDrawing_) out += "\x1b(B";
  // For row 24 this goes to 24;1 and writes the text in reverse video. The attributes are reset
  // before the erase, so that the rest of the row is cleared without them.
  out += "\x1b[" + std::to_string(reservedRow_) + ";1H\x1b[0;7m" + std::string(text) + "\x1b[m\x1b[K";
  if (insert) out += "\x1b[4h";
  if (shiftedOut_) out += "\x0e";
  return out + "\x1b" "8";
}

// A line feed and a step up leave the cursor where it was, or a row higher
// with the screen scrolled when it stood on the reserved row.
std::string RelayFilter::BeginRow() const {
  // For a reserved row 24 the region becomes 1;23, so scrolling stops above the row. region_ is
  // left alone: it holds only what the program set, and Reapply does not bring this region back.
  if (reservedRow_ <= 1) return "";
  return "\n\x1b[A\x1b" "7\x1b[1;" + std::to_string(reservedRow_ - 1) + "r\x1b" "8";
}

// Gives the whole screen back: the region is reset and the row cleared. The attributes are reset
// before the erase so that no background colour of the program stays on the row; ESC 8 returns
// them together with the cursor.
std::string RelayFilter::EndRow() const {
  if (reservedRow_ <= 0) return "";
  return "\x1b" "7\x1b[r\x1b[" + std::to_string(reservedRow_) + ";1H\x1b[m\x1b[K\x1b" "8";
}

}  // namespace plat
