// The text of a multi-line text box: its bytes, where its lines start, the
// caret and the selection, the part of it that the box shows and the history
// of its edits. The bytes are held with a gap at the last edit, so that a key
// moves only the bytes between it and the edit before, never the whole tail
// of a large file; the line starts after an edit take its shift lazily, for
// the same reason. Positions count bytes; the caret steps over whole characters
// (a UTF-8 sequence with the combining characters after it) and over a CR LF.
// A line ends at CR LF, at a line feed and at a carriage return alone, so a
// file shows its lines whichever of them it ends them with, and keeps them.
// Columns count cells: a tab reaches the next multiple of kTabCells, a wide
// character takes two, anything not printable one (it shows a stand-in).
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text.h"
#include "platform/forms/edit_history.h"
#include "platform/scene/scene_states.h"

namespace plat {

class MultiLineText {
 public:
  static constexpr int kTabCells = 8;

  MultiLineText() { SetText(""); }

  // Whether bytes put in place of the selection keep the text within
  // kMultiLineTextLimit, past which typing is refused.
  bool Fits(size_t bytes) const { return Size() - SelLength() + bytes <= kMultiLineTextLimit; }

  // The whole text in one piece: this closes the gap, which moves the bytes
  // after it, so it is for saving and searching, not for every frame.
  const std::string& Text() const;
  size_t Size() const { return bytes_.size() - gapLength_; }
  char At(size_t pos) const { return bytes_[pos < gapStart_ ? pos : pos + gapLength_]; }
  // The bytes [from, to) in one piece; where they span the gap, it moves past
  // them (only as far as they reach). A view stays good until the next edit,
  // Text() or Range() of bytes before it.
  std::string_view Range(size_t from, size_t to) const;
  std::string_view Line(int line) const { return Range(LineStart(line), LineEnd(line)); }
  // The caret goes to the start, the view to the top left; the history is
  // forgotten. The text's line end is the one its first line ends with.
  void SetText(std::string text);

  size_t Caret() const { return caret_; }
  size_t SelStart() const { return std::min(anchor_, caret_); }
  size_t SelLength() const { return anchor_ > caret_ ? anchor_ - caret_ : caret_ - anchor_; }
  std::string SelText() const { return std::string(Range(SelStart(), SelStart() + SelLength())); }
  // Empties the selection and puts the caret there.
  void SetSelStart(size_t pos);
  // Selects that many bytes from the selection start on.
  void SetSelLength(size_t length);
  // The anchor stays where it is when extending; otherwise it follows the caret.
  void MoveCaret(size_t pos, bool extend);

  // Typing and deleting: the selection is replaced, and the change can be
  // undone. False when the text would pass the limit (nothing changes then).
  // A change of its own (not typing) is one step in the history by itself.
  bool ReplaceSelection(std::string_view bytes, bool ownStep = false);
  void Backspace();
  void DeleteForward();
  // The last changes, made one after another each after the one before,
  // become one step that Ctrl-Z undoes at once.
  void JoinLastSteps(size_t count) { history_.JoinLast(count, Text()); }
  // Steps back and forth through the changes; false when there is none.
  bool Undo();
  bool Redo();

  // The text's own line end, which Enter inserts: the one that ended its
  // first line when it was set (LF, CR LF or CR), CR LF where none did.
  // Edits keep it, so a text emptied and typed anew keeps its file's.
  std::string_view LineBreak() const { return lineBreak_; }
  // What Enter types: that line end, then the blanks and tabs that begin
  // the line it is typed on, as far as the selection's start.
  std::string NewLine() const;
  // A pasted text with its line ends made that one.
  std::string WithOwnLineEnds(std::string_view pasted) const { return WithLineEnds(pasted, lineBreak_); }

  // Caret moves, one character, one line, a word, to a line's or the text's
  // ends. Without extend an arrow first collapses a selection to its near end.
  void Left(bool extend);
  void Right(bool extend);
  void WordLeft(bool extend);
  void WordRight(bool extend);
  void Lines(int delta, bool extend);
  void Home(bool extend);
  void End(bool extend);
  void TextStart(bool extend) { MoveCaret(0, extend); }
  void TextEnd(bool extend) { MoveCaret(Size(), extend); }

  // Lines: [LineStart(i), LineEnd(i)) is what line i shows.
  int LineCount() const { return static_cast<int>(starts_.size()); }
  size_t LineStart(int line) const {
    return starts_[static_cast<size_t>(line)] + (line >= shiftFrom_ ? shift_ : 0);
  }
  size_t LineEnd(int line) const;
  int LineOf(size_t pos) const;
  // The cells before pos on its line, and the position of the character
  // that covers a cell of a line (the line's end beyond it).
  int CellOf(size_t pos) const;
  size_t PosAt(int line, int cell) const;
  // The end of the character at pos, and the cells it takes at a cell.
  size_t NextChar(size_t pos) const;
  int CellsAt(size_t pos, int cell) const;
  // The cells of the widest line.
  int WidestLine() const;

  // Whether the text is coloured as the scene language; SetText keeps it.
  void ColourAsScene(bool on) { scene_ = on; }
  bool ColouredAsScene() const { return scene_; }
  // The kind of every byte of a line as the scanner sees it in the text; all
  // Text where the text is not coloured as a scene.
  void LineKinds(int line, std::vector<SceneKind>& kinds) const;
  // How many line starts the scanner knows: what a key has cost it.
  int ScannedLineStarts() const { return states_.KnownLines(); }

  // What the box shows: the first line and the first cell. followCaret asks
  // the look to bring the caret into view before it shows or hit-tests.
  struct View {
    int topLine = 0, leftCell = 0;
    bool followCaret = true;
  } view;
  // What a mouse press began and drags go on with: a selection in the text
  // or a scroll bar's thumb.
  enum class Drag { None, Text, VerticalThumb, HorizontalThumb };
  Drag drag = Drag::None;
  // Called once the change that first made the history drop its oldest
  // step since SetText is in the text: undo now stops short of the load.
  void (*historyCut)() = nullptr;

 private:
  void Replace(size_t pos, size_t removed, std::string_view bytes);
  // An edit as the history keeps it; the caret then stands after it.
  void Apply(const Edit& edit, bool backwards);
  int LineCells(int line) const;
  int CellsBetween(size_t from, size_t to) const;  // from a line's start or a character's
  size_t StepLeft(size_t pos) const;
  size_t StepRight(size_t pos) const;
  // As much of a UTF-8 sequence as may start at pos, in one piece.
  std::string_view SequenceAt(size_t pos) const;
  // The gap moves to pos, the bytes between its old place and pos crossing it.
  void MoveGap(size_t pos) const;
  // The pending shift applies from that line on.
  void ShiftFrom(int line);
  // The text is bytes_ less [gapStart_, gapStart_ + gapLength_).
  mutable std::string bytes_;
  mutable size_t gapStart_ = 0, gapLength_ = 0;
  // Whether a line starts at pos: after an LF, or after a CR that no LF follows.
  bool StartsLine(size_t pos) const;
  std::vector<size_t> starts_;  // after every line end, and 0; from shiftFrom_ on shift_ short
  int shiftFrom_ = 0;
  size_t shift_ = 0;  // modulo 2^64, so a shrinking text shifts by its wrap-around
  std::string lineBreak_;
  std::vector<int> cells_;      // of every line
  // The widest of them, found when first asked after a change: the look
  // asks at every frame, and a log of 20,000 lines is that many to compare.
  mutable int widest_ = -1;
  size_t caret_ = 0, anchor_ = 0;
  int wantedCell_ = -1;  // the column that up and down keep
  EditHistory history_;
  bool scene_ = false;
  mutable SceneStates states_;  // found as the look asks for lines
};

}  // namespace plat
