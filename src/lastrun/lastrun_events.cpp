#include "lastrun/lastrun.h"
#include "lastrun/shown_log.h"

#include <algorithm>
#include <string_view>

#include "panel/run_log.h"
#include "platform/files.h"
#include "platform/frontend.h"

namespace lastrun {

namespace {

// Its end in view: where the last run ended.
void ShowEnd(plat::Form& f, std::string_view log) {
  plat::Control& text1 = f["Text1"];
  text1.SetText(ShownLog(log));
  text1.SetSelStart(text1.Text().size());
  f.SetFocus(text1);
}

}  // namespace

void Lastrun_Load() {
  plat::Form& f = Lastrun();
  plat::Control& text1 = f["Text1"];
  const panel::UnwrittenLog& unwritten = panel::TheUnwrittenLog();
  if (!unwritten.fault.empty()) {
    f["Label1"].SetCaption(std::string(panel::kRunLogFile) + " could not be written: " + unwritten.fault);
    std::string_view text = unwritten.text;
    return ShowEnd(f, text.substr(text.size() - std::min(text.size(), kShownBytes)));
  }
  plat::ReadResult log = plat::ReadFile(panel::kRunLogFile, kShownBytes, plat::Keep::Tail);
  if (!log.bytes && !log.missing) {
    text1.SetText(std::string(panel::kRunLogFile) + " could not be read: " + log.reason);
    return;
  }
  if (!log.bytes || log.bytes->empty()) {
    text1.SetText("No run yet.");
    return;
  }
  if (!log.whole) f["Label1"].SetCaption("ORVALENT.LOG: only its last 65,535 bytes are shown.");
  ShowEnd(f, *log.bytes);
}

void Command1_Click() { Lastrun().Unload(); }

// Copying out of the log is the terminal's: with Shift, as the panel has the mouse.
void Lastrun_F1_Key() {
  plat::KeysBox(
      "Key                    Action\r\n"
      "---                    ------\r\n"
      "Arrows, PgUp, PgDn     move through the log\r\n"
      "Home, End              to the line's start, end\r\n"
      "Ctrl+Home, Ctrl+End    to the log's start, end\r\n"
      "Esc, Enter, a letter   back to the panel\r\n"
      "Tab                    to Close and back\r\n"
      "\r\n"
      "Mouse                  Action\r\n"
      "-----                  ------\r\n"
      "Wheel, scroll bars     scroll\r\n"
      "Close                  back to the panel\r\n"
      "Shift+drag             select for the terminal to copy");
}

}  // namespace lastrun
