/*
 * Holds the state the forms share and builds the question asked before a file is overwritten.
 * WriteSettingsFile runs the whole path: QuestionBeforeWriting follows links, WriteQuestion::Text
 * words the result, FittedToScreen shortens its paths until the box shows every line, and Show_Msg
 * takes the answer before the file is replaced.
 */
#include "ray/ray_module.h"

#include <algorithm>

#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/forms/forms.h"
#include "platform/forms/frontend.h"
#include "trace/last_images.h"
#include "trace/run_log.h"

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
  // The entry's earlier value is not kept: it is 0 while the box is up and 0 for the caller
  // afterwards.
  plat::TheDesktop().colours[plat::kAccessKeyColour] = 0;
  int result = plat::Alert(message, style, title);
  plat::TheDesktop().colours[plat::kAccessKeyColour] = 0;
  return result;
}

std::string ShownPath(const std::string& path, size_t most) {
  const std::string cut = "...";
  if (most == std::string::npos || plat::LastChars(path, most).size() == path.size()) return path;
  // With most at 12 the dots take 3 and the last 9 characters follow. The comparison keeps the
  // unsigned subtraction from wrapping when most is below 3.
  return cut + plat::LastChars(path, most > cut.size() ? most - cut.size() : 0);
}

std::string FittedToScreen(const std::function<std::string(size_t pathChars)>& make) {
  std::string text = make(std::string::npos);
  // Down from a screen's width, where a path alone would fill a row, to a
  // tail still long enough to name its last directory.
  constexpr size_t kShortest = 12;
  // On 80 columns this tries 80, 79 and so on down to 12, so make may run dozens of times. If even
  // 12 does not fit, that text is returned anyway.
  for (size_t chars = static_cast<size_t>(std::max(plat::TheFrontend().Screen().cols, 0));
       chars >= kShortest && !plat::TheFrontend().MessageBoxShowsAll(text); --chars)
    text = make(chars);
  return text;
}

std::string WriteQuestion::Text(const std::string& question, size_t pathChars) const {
  if (target.empty()) return question;
  return question + "\r\nThe link " + ShownPath(link, pathChars) + " leads to " + ShownPath(target, pathChars) +
         ": that file is written.";
}

WriteQuestion QuestionBeforeWriting(const std::string& file) {
  plat::WriteTarget target = plat::WhereAWriteLands(file);
  WriteQuestion ask{target.refused, "", ""};
  if (target.refused.empty() && target.throughLinks) {
    ask.link = file;
    ask.target = target.file;
  }
  return ask;
}

void WriteSettingsFile(const std::string& file, const std::string& bytes, const std::string& writtenAdvice,
                       const std::function<std::string(size_t pathChars)>& contents) {
  auto refused = [&](const std::string& reason) { plat::Warning(file + " could not be written:\r\n" + reason); };
  WriteQuestion ask = QuestionBeforeWriting(file);
  if (!ask.refused.empty()) return refused(ask.refused);
  std::string question = FittedToScreen([&](size_t pathChars) {
    std::string asked = ask.Text("File already exists! Overwrite?", pathChars);
    return contents ? asked + "\r\n" + contents(pathChars) : asked;
  });
  // A new file is written without asking; any answer but OK leaves the old one untouched.
  if (plat::FileExists(file) && Show_Msg(question, plat::kOkCancelDefaultCancel, "WARNING") != plat::kResultOk)
    return;
  std::string reason =
      plat::ReplaceFile(file, bytes, "Rename or remove " + file + " to have a new one written.");
  // An empty reason means the write succeeded.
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
  // This puts traced back to false, so F3 looks in the log for its images again.
  panel::TheLastImages() = {};
  panel::TheUnwrittenLog() = {};
}

}  // namespace RAY
