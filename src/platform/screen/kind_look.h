// Each control kind's look in one place: how it is drawn, where its list's
// rows stand, and what keys, the mouse and a paste do to it. Drawing,
// geometry and dispatch ask a control's look and never its kind, so a new
// kind is one look here and one row in LookOf.
#pragma once
#include <string>

#include "platform/forms/forms.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/input.h"

namespace look {

class KindLook {
 public:
  virtual ~KindLook() = default;
  virtual void Draw(Grid& grid, const plat::Control& c, bool focused) const = 0;
  // The rows of its list: below its top row, as a combo's list stands.
  virtual Rect ListRows(const plat::Control& c) const;
  // A key while it has the focus, after the form's own keys, Esc and Tab.
  virtual void Key(plat::Control&, const Input&) const {}
  // A press at its cells, once it has the focus.
  virtual void Press(plat::Control&, const Input&) const {}
  // Whether it is clicked as a button is: pressed and released over it.
  virtual bool ClicksOnRelease() const { return false; }
  // Any other mouse report at its cells: the wheel, a drag, a release.
  virtual void Pointer(plat::Control&, const Input&) const {}
  // Text pasted while it has the focus.
  virtual void Paste(plat::Control&, const std::string&) const {}
  // Whether a burst of typing with tabs and line ends is a paste here.
  virtual bool TakesBursts() const { return false; }
  // Whether a drag that selects in it goes on wherever the pointer is.
  virtual bool Selecting(const plat::Control&) const { return false; }
  // Whether Esc on its form presses it.
  virtual bool PressedByEscape(const plat::Control&) const { return false; }
};

const KindLook& LookOf(const plat::Control& c);

// The looks, each in the file of its family: captions (caption_looks.cpp),
// one-line fields (field_looks.cpp), lists (list_look.cpp), the scroll bar
// (scroll_bar_look.cpp) and the multi-line text (multiline_view.cpp).
const KindLook& LabelLook();
const KindLook& FrameLook();
const KindLook& CommandButtonLook();
const KindLook& CheckBoxLook();
const KindLook& OptionButtonLook();
const KindLook& TextBoxLook();
const KindLook& DropDownComboLook();
const KindLook& SimpleComboLook();
const KindLook& DirectoryListLook();
const KindLook& FileListBoxLook();
const KindLook& HScrollBarLook();
const KindLook& MultiLineTextBoxLook();

}  // namespace look
