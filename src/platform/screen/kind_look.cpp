/*
 * Turns a control's kind into its look and gives the default place of a list's rows, which a look
 * may override.
 */
#include "platform/screen/kind_look.h"

namespace look {

// For a list without a border of its own: the full width of the control, starting one row down.
// The height comes from the list's own row count, not from the control's rectangle.
Rect KindLook::ListRows(const plat::Control& c) const {
  Rect r = ControlRect(c);
  return {r.row + 1, r.col, c.Items().Rows(), r.width};
}

const KindLook& LookOf(const plat::Control& c) {
  switch (c.kind()) {
    case plat::Kind::Label: return LabelLook();
    case plat::Kind::Frame: return FrameLook();
    case plat::Kind::CommandButton: return CommandButtonLook();
    case plat::Kind::CheckBox: return CheckBoxLook();
    case plat::Kind::OptionButton: return OptionButtonLook();
    case plat::Kind::TextBox: return TextBoxLook();
    case plat::Kind::DropDownCombo: return DropDownComboLook();
    case plat::Kind::SimpleCombo: return SimpleComboLook();
    case plat::Kind::DirectoryList: return DirectoryListLook();
    case plat::Kind::FileListBox: return FileListBoxLook();
    case plat::Kind::HScrollBar: return HScrollBarLook();
    case plat::Kind::MultiLineTextBox: return MultiLineTextBoxLook();
  }
  return LabelLook();  // not reached: every kind has its case
}

}  // namespace look
