#include "about/info.h"
#include "cluster/slurm_choice.h"
#include "lastrun/lastrun.h"
#include "libpaths/dirpath.h"
#include "libpaths/povray_def.h"
#include "panel/panel_lists.h"
#include "panel/panel_settings.h"
#include "panel/ray1.h"
#include "panel/settings_file.h"
#include "platform/files/text.h"
#include "platform/forms/forms.h"
#include "platform/forms/frontend.h"
#include "ray/ray_module.h"
#include "workfiles/filepath.h"

namespace panel {

namespace {
// The path boxes are 18 columns wide including the border, so only a path's last 15 characters are
// put there. Of a 20-character path the first five are not shown; RAY keeps it whole.
constexpr size_t kPathTail = 15;
}

void Ray1_Load() {
  plat::Form& f = Ray1();
  RAY::ColourTheTitleBar();
  f["File_Txt"].SetText(RAY::Work_Files[0]);
  FillLists(f);
  libpaths::PovrayDefRead def = libpaths::ReadPovrayDef();
  if (!def.fault.empty()) plat::Warning(def.fault);
  if (def.paths) {
    RAY::Incl_Path = def.paths->include;
    RAY::Img_Path = def.paths->image;
    f["Incl_Txt"].SetText(plat::LastChars(RAY::Incl_Path, kPathTail));
    f["Img_Txt"].SetText(plat::LastChars(RAY::Img_Path, kPathTail));
  }
  // Back from the editor that a failure box opened, the panel is the failed
  // batch's, so that the next TRACE renders the same scenes the same way.
  // Elsewhere the settings go with the library paths: only beside a POVRAY.DEF.
  if (RAY::editorFromFailureBox) PutBack(RAY::batchSettings, f);
  else if (def.present) ReadSettingsFile(f);
  f["Slurm_Lbl"].SetCaption(Ray1_Status());
}

std::string Ray1_Status() { return cluster::ChoiceText(cluster::TheSlurmChoice()); }

void B_Path_Cmd_Click() {
  // Unloading means that Ray1_Load runs again when the panel is next shown, so it picks up a newly
  // written POVRAY.DEF.
  Ray1().Unload();
  libpaths::Dirpath().Show();
}

void Help_Cmd_Click() {
  plat::MsgBox(
      "To Set...                      Action\r\n"
      "---------                      ------\r\n"
      "Library Paths        Click blue 'Browse' button.\r\n"
      "Work File(s)         Click blue 'Br' button.\r\n"
      "Video Options        Click on down arrow,\r\n"
      "                     then click on setting.\r\n"
      "Trace Options        Click check box to toggle,\r\n"
      "                     or click on scroll bar arrows.\r\n"
      "\r\n"
      "To Activate...                 Action\r\n"
      "--------------                 ------\r\n"
      "Write .CFG           Choose video/trace options,\r\n"
      "                     then click on 'Write .CFG'\r\n"
      "TRACE                Choose all settings,\r\n"
      "                     then click on 'TRACE'.\r\n"
      "Exit                 Click on 'Exit'.",
      plat::kOkOnly, "Orvalent Help");
}

void Ex_Cmd_Click() { plat::EndProgram(); }

// Over the panel, which stays loaded; a box already loaded only comes forward.
void About_Cmd_Click() { about::Info().Show(); }

// The last batch's log, over the panel as the About box is.
void Ray1_F2_Key() { lastrun::Lastrun().Show(); }

void Qual_Scroll_Change() {
  plat::Form& f = Ray1();
  f["Qual_Txt"].SetText(plat::NumberText(f["Qual_Scroll"].Value()));
}

void Aa_Scl_Change() {
  plat::Form& f = Ray1();
  // The bar counts in tenths: its range of 0 to 10 stands for 0.0 to 1.0, and a value of 3 gives
  // 0.3.
  f["Aa_Txt"].SetText(plat::NumberText(static_cast<float>(f["Aa_Scl"].Value()) / 10.0f));
}

void B_Fil_Cmd_Click() {
  Ray1().Unload();
  workfiles::Filepath().Show();
}

}  // namespace panel
