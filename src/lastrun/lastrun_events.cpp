#include "lastrun/lastrun.h"

#include "panel/run_log.h"
#include "platform/files.h"

namespace lastrun {

void Lastrun_Load() {
  plat::Form& f = Lastrun();
  plat::ReadResult log = plat::ReadFile(panel::kRunLogFile, kShownBytes, plat::Keep::Tail);
  plat::Control& text1 = f["Text1"];
  if (!log.bytes && !log.missing) {
    text1.SetText(std::string(panel::kRunLogFile) + " could not be read: " + log.reason);
    return;
  }
  if (!log.bytes || log.bytes->empty()) {
    text1.SetText("No run yet.");
    return;
  }
  if (!log.whole) f["Label1"].SetCaption("ORVALENT.LOG: only its last 65,535 bytes are shown.");
  text1.SetText(std::move(*log.bytes));
  // Its end in view: where the last run ended.
  text1.SetSelStart(text1.Text().size());
  f.SetFocus(text1);
}

void Command1_Click() { Lastrun().Unload(); }

}  // namespace lastrun
