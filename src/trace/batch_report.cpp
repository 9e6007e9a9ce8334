#include "trace/batch_report.h"

#include <optional>
#include <utility>

#include "lastrun/lastrun.h"
#include "panel/panel_settings.h"
#include "panel/ray1.h"
#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "ray/ray_module.h"
#include "trace/run_log.h"
#include "tracer/tracer_errors.h"
#include "workfiles/filexxx.h"

namespace panel {

namespace {

// The scene of the image directory that the tracer's error names, if it
// names one there: the editor can open it.
std::optional<std::string> SceneInImageDir(const plat::TracerError& e) {
  if (e.file.empty() || e.line <= 0) return std::nullopt;
  size_t slash = e.file.rfind('/');
  std::string name = slash == std::string::npos ? e.file : e.file.substr(slash + 1);
  auto named = plat::IdentityOf(e.file);
  auto inImageDir = plat::IdentityOf(plat::JoinPath(RAY::Img_Path, name));
  if (!named || !inImageDir || !named->SameFile(*inImageDir)) return std::nullopt;
  return name;
}

// The failure box's text: the failures (each a scene and its first error),
// as many as the screen shows with what follows them; the rest are counted.
std::string FailureBoxText(const std::vector<std::string>& failures, const std::string& after) {
  for (size_t shown = failures.size();; --shown) {
    std::string text;
    if (!failures.empty()) text = "The ray tracer failed on:";
    for (size_t k = 0; k < shown; ++k) text += "\r\n" + failures[k];
    size_t more = failures.size() - shown;
    if (more > 0)
      text += "\r\nand " + std::to_string(more) + " more, F2 shows " + (more == 1 ? "it" : "them");
    text += (text.empty() || after.empty() ? "" : "\r\n") + after;
    if (shown == 0 || plat::TheFrontend().MessageBoxShowsAll(text)) return text;
  }
}

}  // namespace

void ReportBatch(const std::vector<FailedScene>& failed, const std::string& stopped, const std::string& logFault) {
  std::vector<std::string> failures;
  std::optional<std::pair<std::string, long>> offer;
  for (const FailedScene& f : failed) {
    failures.push_back(f.what);
    if (!f.output) continue;
    if (std::optional<plat::TracerError> error = plat::FirstTracerError(*f.output)) {
      failures.back() += "\r\n  " + error->message;
      auto scene = SceneInImageDir(*error);
      if (scene && !offer) offer = std::make_pair(*scene, error->line);
    }
  }
  auto after = [&](const std::string& text) {
    return stopped + (stopped.empty() || text.empty() ? "" : "\r\n") + text;
  };
  std::string unwritten = logFault.empty() ? "" : std::string(kRunLogFile) + " could not be written: " + logFault;
  if (failures.empty() && unwritten.empty()) return;
  // A failure offers where to look next: its line in the editor, else the
  // log in the Last run view. The offer is the box's last line, always
  // shown, and its OK is the default: it only opens a view.
  if (offer) {
    std::string question = "F2 on the panel shows the last run.\r\nOpen " + offer->first + " at line " +
                           std::to_string(offer->second) + " in the editor?";
    if (!unwritten.empty()) question = unwritten + "\r\n" + question;
    if (RAY::Show_Msg(FailureBoxText(failures, after(question)), plat::kOkCancel, "WARNING") != plat::kResultOk)
      return;
    // A batch changes none of the panel's settings: they stand as TRACE read them.
    RAY::batchSettings = PanelSettingsOf(Ray1());
    Ray1().Unload();
    RAY::editorFromFailureBox = true;
    return workfiles::EditSceneAtLine(offer->first, offer->second);
  }
  if (failures.empty() || !unwritten.empty()) return plat::Warning(FailureBoxText(failures, after(unwritten)));
  if (RAY::Show_Msg(FailureBoxText(failures, after("Show the last run?")), plat::kOkCancel, "WARNING") ==
      plat::kResultOk)
    lastrun::Lastrun().Show();
}

}  // namespace panel
