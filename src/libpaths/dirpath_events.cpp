#include "libpaths/dirpath.h"
#include "libpaths/povray_def.h"
#include "panel/ray1.h"
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "ray/ray_module.h"

namespace libpaths {

namespace {
// A line of the overwrite question: a directory as it will be written, cut
// to pathChars, and whether it is the file's own, kept for want of a typed one.
std::string WrittenLine(const std::string& kind, const std::string& box, const std::string& path, size_t pathChars) {
  if (path.empty()) return kind + "none";
  return kind + RAY::ShownPath(path, pathChars) + (plat::TrimLeft(box).empty() ? " (kept: its box is empty)" : "");
}
}  // namespace

void Dirpath_Load() { RAY::ColourTheTitleBar(); }

// The opened directory goes to the box and the shared path of the kind chosen.
void Dir1_Change() {
  plat::Form& f = Dirpath();
  const std::string& dir = f["Dir1"].Path();
  // The option button decides which path is set; with neither chosen, the change is ignored.
  if (f["InDir_Opt"].Value()) {
    f["InDir_Sel_Txt"].SetText(dir);
    RAY::Incl_Path = dir;
  } else if (f["ImDir_Opt"].Value()) {
    f["ImDir_Sel_Txt"].SetText(dir);
    RAY::Img_Path = dir;
  }
}

void Ok_Dir_Sel_Cmd_Click() {
  // The panel's Browse button unloaded Ray1, so showing it loads it again, and Ray1_Load then
  // takes the paths from POVRAY.DEF if that file gives them.
  Dirpath().Unload();
  panel::Ray1().Show();
}

void Can_Dir_Sel_Cmd_Click() {
  plat::Form& f = Dirpath();
  f["InDir_Sel_Txt"].SetText("");
  f["ImDir_Sel_Txt"].SetText("");
}

void WriteDef_Cmd_Click() {
  plat::Form& f = Dirpath();
  LibraryPaths typed{f["InDir_Sel_Txt"].Text(), f["ImDir_Sel_Txt"].Text()};
  LibraryPaths written = WrittenPaths(typed, ReadPovrayDef().paths);
  RAY::WriteSettingsFile(kPovrayDef, PovrayDefBytes(written), "DEF File written!", [&](size_t pathChars) {
    return WrittenLine("Include: ", typed.include, written.include, pathChars) + "\r\n" +
           WrittenLine("Image:   ", typed.image, written.image, pathChars);
  });
}

void Help_Cmd_Click() {
  plat::MsgBox(
      "To Set...                      Action\r\n"
      "---------                      ------\r\n"
      "Include Direc.     Ensure Include option is\r\n"
      "                   selected, then double\r\n"
      "                   click on directory.\r\n"
      "Image Direc.       Ensure Image option is\r\n"
      "                   selected, then double\r\n"
      "                   click on directory.\r\n"
      "\r\n"
      "To Activate...                 Action\r\n"
      "--------------                 ------\r\n"
      "Write .DEF         Ensure Include/Image dirs\r\n"
      "                   are chosen, then click on\r\n"
      "                   'Write .DEF'\r\n"
      "Return to Control  Click on 'Return to Control'",
      plat::kOkOnly, "LIBRARY PATHS Help");
}

}  // namespace libpaths
