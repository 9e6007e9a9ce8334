// Drawing the shown forms and their controls into a grid.
#pragma once
#include "platform/forms/forms.h"
#include "platform/screen/grid.h"

namespace look {

// Every shown form, back to front, on an empty desktop; the cursor stands at
// the focused control of the active form. Into a clipped grid, only the
// forms and controls that meet the clip are drawn.
void DrawDesktop(Grid& grid, const plat::Desktop& desktop);

void DrawForm(Grid& grid, const plat::Form& form, bool active, const plat::Desktop& desktop);
void DrawControl(Grid& grid, const plat::Control& control, bool focused);
void DrawOpenList(Grid& grid, const plat::Control& combo);
struct Rect;
// The top border row in the title bar colours, the title centred in it.
void DrawTitleBar(Grid& grid, const Rect& frame, const std::string& title, int fore, int back);
// A text centred in a border row of the frame between two blanks, cut to
// leave the corners and a cell of line beside them.
void DrawBorderText(Grid& grid, int row, const Rect& frame, const std::string& text, int fore, int back);
// A form's bottom border: its key line in the middle, or, where the form
// has a status, the status at the right end and the key line at the left,
// the key line cut to the room the status leaves.
void DrawBottomBorder(Grid& grid, const plat::Form& form, const Rect& frame);

// A scroll bar's arrows, track and thumb (0-based within the track); the
// thumb in the focus colour when focused.
void DrawBar(Grid& grid, const Rect& bar, bool vertical, int thumb, bool focused = false);

enum class Line { Single, Double };
void DrawBox(Grid& grid, int row, int col, int height, int width, Line line, int fore, int back);

// A list's marked row where the list has the focus (where it has not, on
// dark grey), and a focused arrow or thumb.
constexpr int kMarkFore = 15, kMarkBack = 1, kUnfocusedMarkBack = 8;

// A text's selection, in a one-line field and in the editor alike.
constexpr int kSelectionFore = 15, kSelectionBack = 1;

// The focus is seen in every colour depth and on every face: a caption
// stands white on black, a framed box draws its frame as a ring of white
// lines on blue (blue on white on a blue ground), and both are reversed where
// the terminal has no colours. The frame keeps its characters, so that what
// it holds reads the same focused or not.
constexpr int kFocusFore = 15, kFocusBack = 0;
void DrawFocusFrame(Grid& grid, const Rect& frame, int ground);

// Colours when a table gives none.
constexpr int kDesktopBack = 0;
constexpr int kDefaultFore = 0;
int ControlFore(const plat::ControlSpec& spec);
int ControlBack(const plat::ControlSpec& spec);

}  // namespace look
