/*
 * Lets the user gather work files from the image directory and hands the choice on when the form
 * closes. File_Cmb holds the choice while the form is open, and here only "Return to Control"
 * copies it to RAY::Work_Files and RAY::Work_Count. "Edit" leaves by the other way: it passes one
 * name through RAY::Edit_File and leaves the work list as it was.
 */
#include <system_error>

#include "panel/ray1.h"
#include "platform/files/text.h"
#include "platform/forms/forms.h"
#include "platform/forms/frontend.h"
#include "ray/ray_module.h"
#include "workfiles/filepath.h"
#include "workfiles/filexxx.h"

namespace workfiles {


void Filepath_Load() {
  plat::Form& f = Filepath();
  RAY::ColourTheTitleBar();
  try {
    f["File1"].SetPath(RAY::Img_Path);
  } catch (const std::system_error& e) {
    plat::Warning("Cannot list the image directory " + RAY::Img_Path + ": " + e.code().message());
  }
}

void Add_Cmd_Click() {
  plat::Form& f = Filepath();
  plat::Control& list = f["File_Cmb"];
  // Tested before the add, so a full list is refused; Ok_Fil_Sel_Cmd_Click copies every entry by
  // index and relies on this limit.
  if (list.ListCount() >= static_cast<int>(RAY::kMaxWorkFiles))
    return plat::Warning("Up to 5 Files only may be selected!");
  std::string name = f["File1"].FileName();
  if (name.empty()) return plat::Warning("No file selected in the file list!");
  list.AddItem(name);
  // Scene names end in "pov" in any case.
  if (!plat::SameIgnoringCase(plat::LastChars(name, 3), "pov"))
    plat::Alert("This is not a .POV file.\r\nIt may be edited,but not traced.", plat::kOkOnly, "ADVICE");
}

void Rem_Cmd_Click() {
  plat::Control& list = Filepath()["File_Cmb"];
  // A negative index means that no entry is selected, and the click then does nothing.
  if (list.ListIndex() >= 0) list.RemoveItem(list.ListIndex());
}

// Empties the list but keeps the form open; the panel's work list changes only if "Return to
// Control" follows, which then sets the count to 0.
void Can_Fil_Sel_Cmd_Click() {
  plat::Control& list = Filepath()["File_Cmb"];
  while (list.ListCount() > 0) list.RemoveItem(0);
}

void Ok_Fil_Sel_Cmd_Click() {
  plat::Control& list = Filepath()["File_Cmb"];
  int n = list.ListCount();
  // Entries from n on keep what an earlier choice put there.
  for (int i = 0; i < n; ++i) RAY::Work_Files[static_cast<size_t>(i)] = list.List(i);
  // The count says which entries are current: after four files, a choice of two leaves old names
  // at 2 and 3.
  RAY::Work_Count = static_cast<int16_t>(n);
  Filepath().Unload();
  panel::Ray1().Show();
}

void Fil_Ed_Cmd_Click() {
  const std::string& text = Filepath()["File_Cmb"].Text();
  if (text.empty()) return plat::Warning("Edit File not selected");
  // Set before Show, because Filexxx_Load reads the name from here.
  RAY::Edit_File = text;
  std::string tail = plat::LastChars(RAY::Edit_File, 3);
  if (tail == "EXE" || tail == "COM") {
    plat::Alert("Unable to edit - NOT Text File!", plat::kOkOnly, "ADVICE");
    return;
  }
  Filepath().Unload();
  Filexxx().Show();
}

void Help_Cmd_Click() {
  plat::MsgBox(
      "To Activate..                  Action\r\n"
      "-------------                  ------\r\n"
      "Add files to       Click on file in left\r\n"
      "Work List          list, then on 'Add'\r\n"
      "                   to add to work list.\r\n"
      "\r\n"
      "Remove files       Click on file in work\r\n"
      "from Work List     list, then on 'Remove'\r\n"
      "                   to remove from list.\r\n"
      "\r\n"
      "Edit               Ensure file to edit is\r\n"
      "                   chosen from work list,\r\n"
      "                   then click on 'Edit'\r\n"
      "Return to Control  Click on 'Return to Control'",
      plat::kOkOnly, "WORK FILES Help");
}

}  // namespace workfiles
