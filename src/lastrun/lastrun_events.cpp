/*
 * Fills the log view when it loads and again on Ctrl+Home. The text comes from the log still held
 * in memory if it has a fault recorded, otherwise from the log file, and Show passes it through
 * ShownLog into Text1. On load at most the last kShownBytes are taken, and endOnly tells the
 * Ctrl+Home handler whether anything was left out.
 */
#include "lastrun/lastrun.h"
#include "lastrun/shown_log.h"

#include <algorithm>
#include <string_view>

#include "platform/files/files.h"
#include "platform/forms/frontend.h"
#include "trace/run_log.h"

namespace lastrun {

namespace {

// Whether the view holds only the log's end: Ctrl+Home then reads the rest.
bool endOnly = false;

// From the first whole line of an end cut out of a longer text, after a
// line that says what comes before it.
std::string EndOf(std::string_view text, size_t before) {
  // The cut can fall inside a line, so the part up to the first line feed is dropped and counted
  // as coming before. With before at 1000 and a line feed at index 9, lineStart is 10 and the note
  // says 1010 bytes. Without a line feed the whole text stays.
  size_t lineStart = text.find('\n');
  if (lineStart == std::string_view::npos) lineStart = 0;
  else ++lineStart;
  return "[... " + std::to_string(before + lineStart) + " bytes before this: Ctrl+Home shows them ...]\r\n" +
         std::string(text.substr(lineStart));
}

void Show(plat::Form& f, const std::string& text, bool atEnd) {
  plat::Control& text1 = f["Text1"];
  text1.SetText(ShownLog(text));
  // Measured on the control's text after SetText, because ShownLog can change the length.
  text1.SetSelStart(atEnd ? text1.Text().size() : 0);
  f.SetFocus(text1);
}

// The bytes of the file before those read of its end.
size_t Before(const plat::ReadResult& log) {
  // With no identity the size counts as 0. The comparison below then gives 0 instead of letting
  // the unsigned subtraction wrap.
  size_t size = log.identity ? static_cast<size_t>(log.identity->size) : 0;
  return size > log.bytes->size() ? size - log.bytes->size() : 0;
}

}  // namespace

void Lastrun_Load() {
  plat::Form& f = Lastrun();
  plat::Control& text1 = f["Text1"];
  // The flag outlives one showing of the view, so a value from an earlier load must not survive
  // the early returns.
  endOnly = false;
  const panel::UnwrittenLog& unwritten = panel::TheUnwrittenLog();
  if (!unwritten.fault.empty()) {
    f["Label1"].SetCaption(std::string(panel::kRunLogFile) + " could not be written: " + unwritten.fault);
    std::string_view text = unwritten.text;
    endOnly = text.size() > kShownBytes;
    return Show(f, endOnly ? EndOf(text.substr(text.size() - kShownBytes), text.size() - kShownBytes)
                           : unwritten.text,
                true);
  }
  plat::ReadResult log = plat::ReadFile(panel::kRunLogFile, kShownBytes, plat::Keep::Tail);
  // A missing file is no error here: it falls through to "No run yet."
  if (!log.bytes && !log.missing) {
    text1.SetText(std::string(panel::kRunLogFile) + " could not be read: " + log.reason);
    return;
  }
  if (!log.bytes || log.bytes->empty()) {
    text1.SetText("No run yet.");
    return;
  }
  endOnly = !log.whole;
  if (!endOnly) return Show(f, *log.bytes, true);
  f["Label1"].SetCaption("ORVALENT.LOG: its end; Ctrl+Home shows all of it.");
  Show(f, EndOf(*log.bytes, Before(log)), true);
}

void Lastrun_CtrlHome_Key() {
  plat::Form& f = Lastrun();
  plat::Control& text1 = f["Text1"];
  if (!endOnly) return text1.SetSelStart(0);
  // From here on Ctrl+Home only moves to the start of the text.
  endOnly = false;
  const panel::UnwrittenLog& unwritten = panel::TheUnwrittenLog();
  if (!unwritten.fault.empty()) return Show(f, unwritten.text, false);
  plat::ReadResult log = plat::ReadFile(panel::kRunLogFile, kLargestShown, plat::Keep::Tail);
  if (!log.bytes) {
    f["Label1"].SetCaption(std::string(panel::kRunLogFile) + " could not be read: " + log.reason);
    return;
  }
  f["Label1"].SetCaption(log.whole ? "ORVALENT.LOG" : "ORVALENT.LOG: only its last 67,108,864 bytes are shown.");
  Show(f, log.whole ? *log.bytes : EndOf(*log.bytes, Before(log)), false);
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
