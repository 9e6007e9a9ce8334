// One-line fields (text boxes, the combos' edit fields, the input box's
// field): their keys, their drawing and where a click puts the caret, the
// same for every kind.
#pragma once
#include "platform/forms/line_edit.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace look {

// The keys that edit a field, move its caret or select (with Shift, or
// Ctrl-A for all of it); false for any other. Field is a LineEdit or a
// control that edits one with the same acts.
template <class Field>
bool LineFieldKey(Field& field, const Input& in) {
  switch (in.key) {
    case Key::Char: field.Type(in.text); return true;
    case Key::Backspace: field.Backspace(); return true;
    case Key::Delete: field.DeleteForward(); return true;
    case Key::Left: field.CaretLeft(in.shift); return true;
    case Key::Right: field.CaretRight(in.shift); return true;
    case Key::Home: field.MoveCaret(0, in.shift); return true;
    case Key::End: field.MoveCaret(field.Text().size(), in.shift); return true;
    case Key::SelectAll: field.SelectAll(); return true;
    default: return false;
  }
}

// From the line's view start, moved only if this field is narrower than the
// line was told; when focused, the selection standing out and the cursor
// at the caret. A selection is kept while the focus is elsewhere.
void DrawLineField(Grid& grid, const Rect& r, const plat::LineEdit& line, int fore, int back,
                   bool focused);

// The caret position under a column of the field, as it is drawn.
size_t CaretAtColumn(const plat::LineEdit& line, const Rect& r, int col);

}  // namespace look
