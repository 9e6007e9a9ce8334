// The words a form's control table is written in, so that it reads like a
// table on paper: kinds by their names, "None" where a table gives no colour.
#pragma once
#include "platform/forms/forms.h"

namespace plat::table_words {

constexpr Kind Label = Kind::Label, TextBox = Kind::TextBox,
               MultiLineTextBox = Kind::MultiLineTextBox, CommandButton = Kind::CommandButton,
               CheckBox = Kind::CheckBox, OptionButton = Kind::OptionButton, Frame = Kind::Frame,
               DropDownCombo = Kind::DropDownCombo, SimpleCombo = Kind::SimpleCombo,
               HScrollBar = Kind::HScrollBar, DirectoryList = Kind::DirectoryList,
               FileListBox = Kind::FileListBox;
constexpr int None = kNoColour;

}  // namespace plat::table_words
