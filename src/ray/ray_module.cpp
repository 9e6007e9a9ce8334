#include "ray/ray_module.h"

#include "trace/last_images.h"
#include "trace/run_log.h"

#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/forms/frontend.h"

namespace RAY {

std::string Incl_Path;
std::string Img_Path;
std::string Edit_File;
std::array<std::string, kMaxWorkFiles> Work_Files;
int16_t Work_Count = 0;
bool editorFromFailureBox = false;
panel::PanelSettings batchSettings;

void ColourTheTitleBar() { plat::TheDesktop().colours[plat::kTitleBack] = kTitleBarColour; }

int Show_Msg(const std::string& message, int style, const std::string& title) {
  plat::TheDesktop().colours[plat::kAccessKeyColour] = 0;
  int result = plat::Alert(message, style, title);
  plat::TheDesktop().colours[plat::kAccessKeyColour] = 0;
  return result;
}

WriteLanding WhereTheWriteLands(const std::string& file) {
  plat::WriteTarget target = plat::WhereAWriteLands(file);
  WriteLanding landing{target.refused, ""};
  if (target.refused.empty() && target.throughLinks)
    landing.linkLine = "The link " + file + " leads to " + target.file + ": that file is written.";
  return landing;
}

void WriteSettingsFile(const std::string& file, const std::string& bytes,
                       const std::string& writtenAdvice, const std::string& contents) {
  auto refused = [&](const std::string& reason) { plat::Warning(file + " could not be written:\r\n" + reason); };
  WriteLanding landing = WhereTheWriteLands(file);
  if (!landing.refused.empty()) return refused(landing.refused);
  std::string question = landing.Asking("File already exists! Overwrite?");
  if (!contents.empty()) question += "\r\n" + contents;
  if (plat::FileExists(file) && Show_Msg(question, plat::kOkCancelDefaultCancel, "WARNING") != plat::kResultOk)
    return;
  std::string reason =
      plat::ReplaceFile(file, bytes, "Rename or remove " + file + " to have a new one written.");
  if (!reason.empty()) return refused(reason);
  plat::MsgBox(writtenAdvice, plat::kOkOnly, "ADVICE");
}

void ResetShared() {
  Incl_Path.clear();
  Img_Path.clear();
  Edit_File.clear();
  Work_Files = {};
  Work_Count = 0;
  editorFromFailureBox = false;
  batchSettings.clear();
  panel::TheLastImages() = {};
  panel::TheUnwrittenLog() = {};
}

}  // namespace RAY
