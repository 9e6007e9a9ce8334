// Module RAY: what every form shares for the whole run, and Show_Msg.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "panel/panel_settings.h"

namespace RAY {

extern std::string Incl_Path;
extern std::string Img_Path;
extern std::string Edit_File;
// The work list: the scenes a TRACE runs, in order.
constexpr size_t kMaxWorkFiles = 5;
extern std::array<std::string, kMaxWorkFiles> Work_Files;
extern int16_t Work_Count;
// The editor was opened from a failure box: its Return leaves the work list
// as the user made it, and the panel it returns to shows batchSettings in
// place of the settings file's. Set on that road, cleared once the panel is
// back.
extern bool editorFromFailureBox;
// The panel as the failed batch's TRACE read it, kept while the editor has
// the screen.
extern panel::PanelSettings batchSettings;

// Every form's title bar while it is shown: colour-table entry 16, set by
// each form's Load.
constexpr int kTitleBarColour = 5;
void ColourTheTitleBar();

// Beeps, shows the modal box and returns the button pressed (1 OK, 2 Cancel).
int Show_Msg(const std::string& message, int style, const std::string& title);

// What the panel's own files, ORVALENT.CFG and POVRAY.DEF, are read up to:
// a line or two each.
constexpr size_t kSettingsFileLimit = 64 * 1024;

// A path as a box shows it in at most `most` characters: whole, or "..."
// and its end, which names the directory or file itself.
std::string ShownPath(const std::string& path, size_t most);

// What `make` builds with every path in it shown whole (std::string::npos)
// where the message box then shows all its lines, else with the paths cut
// (ShownPath) to the most characters that let it: a path of thousands of
// characters never pushes the question's lines past the screen's rows.
std::string FittedToScreen(const std::function<std::string(size_t pathChars)>& make);

// Where a write of `file` lands, for the question before it: why the writer
// would refuse it (another user's link in a shared directory, a link to
// nothing, ...), which a WARNING says at once in place of the question, or
// else the question with a line that names the file a link leads to.
struct WriteQuestion {
  std::string refused;
  std::string link, target;  // reached through links: file as asked, and the file written; else empty
  // The question, then "The link A leads to B: that file is written." where
  // the file is reached through links, its paths cut to pathChars.
  std::string Text(const std::string& question, size_t pathChars = std::string::npos) const;
};
WriteQuestion QuestionBeforeWriting(const std::string& file);

// Writes one of the settings files as its Write button does: asks through
// Show_Msg before an existing file is replaced, replaces it whole, then shows
// the advice; a failed write shows a WARNING with the system's reason instead.
// contents: lines the question adds on what the file will hold, made with
// each path in them cut to pathChars (see FittedToScreen), or none.
void WriteSettingsFile(const std::string& file, const std::string& bytes, const std::string& writtenAdvice,
                       const std::function<std::string(size_t pathChars)>& contents = nullptr);

// The state at program start.
void ResetShared();

}  // namespace RAY
