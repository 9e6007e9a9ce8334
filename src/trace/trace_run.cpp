#include "trace/trace_run.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "lastrun/lastrun.h"
#include "libpaths/povray_def.h"
#include "panel/panel_lists.h"
#include "panel/ray1.h"
#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "ray/ray_module.h"
#include "trace/last_images.h"
#include "trace/progress_row.h"
#include "trace/run_log.h"
#include "tracer/tracer_errors.h"
#include "tracer/tracer_progress.h"
#include "workfiles/filexxx.h"

namespace panel {

namespace {

// The first character (a UTF-8 sequence, or one byte) after leading blanks.
std::string Letter(const std::string& text) {
  std::string s = plat::TrimLeft(text);
  if (s.empty()) return s;
  size_t len = plat::Utf8SequenceLength(s, 0);
  return s.substr(0, len ? len : 1);
}

// Taken from the last character of the format option.
std::string Extension(const std::string& formatOption) {
  switch (plat::TrimRight(formatOption).back()) {
    case 't': return ".tga";
    case 'd': return ".qrt";
    case 'r': return ".raw";
    default: return "";
  }
}

// The name without its last four characters; a shorter name stays whole.
std::string OutputBase(const std::string& name) {
  if (plat::LastChars(name, 3) == name) return name;
  return name.substr(0, name.size() - plat::LastChars(name, 4).size());
}

// Whether the decimal number that the text begins with (sign, digits, point,
// fraction) is exactly 1; a text that begins with no number counts as 0.
bool NumberIsOne(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') return false;
    ++i;
  }
  auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  std::string whole;
  for (; digit(i); ++i)
    if (!(whole.empty() && text[i] == '0')) whole += text[i];
  if (i < text.size() && text[i] == '.')
    for (++i; digit(i); ++i)
      if (text[i] != '0') return false;
  return whole == "1";
}

std::string Flag(bool on, const char* option) { return on ? option : ""; }

std::string Joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// The library directories of POVRAY.DEF, none without the file; false after
// a WARNING when the file is there but cannot be read.
bool LibraryDirs(std::vector<std::string>& dirs) {
  libpaths::PovrayDefRead def = libpaths::ReadPovrayDef();
  if (!def.fault.empty()) {
    plat::Warning(def.fault + "\r\nNothing was traced: the runs would not find their scenes.");
    return false;
  }
  if (def.paths) dirs = {def.paths->include, def.paths->image};
  return true;
}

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

std::string Names(const std::vector<plat::TracerCommand>& commands, size_t from, size_t to) {
  std::string names;
  for (size_t k = from; k < to; ++k) names += (k > from ? ", " : "") + commands[k].scene;
  return names;
}

// The bottom row while a scene renders, from the tracer's progress lines.
std::function<std::string(std::string_view)> ProgressRowOf(size_t scene, size_t scenes, const std::string& name) {
  auto progress = std::make_shared<plat::RenderProgress>();
  auto start = std::chrono::steady_clock::now();
  return [=](std::string_view text) {
    progress->Feed(text);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ProgressRow(scene, scenes, name, progress->Percent(), seconds);
  };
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

// After the batch: the runs that failed, each with the tracer's first error,
// the scenes not started when Esc stopped it, a log that could not be
// written, and the editor offered at the first error that stands in a scene
// of the image directory.
void ReportBatch(const std::vector<plat::TracerCommand>& commands, const std::vector<LoggedRun>& log,
                 const std::string& logFault) {
  std::vector<std::string> failures;
  std::optional<std::pair<std::string, long>> offer;
  for (size_t k = 0; k < log.size(); ++k) {
    const plat::RunResult& r = log[k].result;
    if (!r.Failed()) continue;
    failures.push_back(commands[k].scene + " (" + plat::DescribeOutcome(r) + ")");
    if (std::optional<plat::TracerError> error = plat::FirstTracerError(r.output)) {
      failures.back() += "\r\n  " + error->message;
      auto scene = SceneInImageDir(*error);
      if (scene && !offer) offer = std::make_pair(*scene, error->line);
    }
  }
  // Where Esc stopped the batch, what ran and what did not: always shown.
  std::string stopped = log.size() < commands.size()
                            ? "Esc stopped the batch after " + Names(commands, 0, log.size()) +
                                  "; not started: " + Names(commands, log.size(), commands.size()) + "."
                            : "";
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
    Ray1().Unload();
    RAY::editorFromFailureBox = true;
    return workfiles::EditSceneAtLine(offer->first, offer->second);
  }
  if (failures.empty() || !unwritten.empty()) return plat::Warning(FailureBoxText(failures, after(unwritten)));
  if (RAY::Show_Msg(FailureBoxText(failures, after("Show the last run?")), plat::kOkCancel, "WARNING") ==
      plat::kResultOk)
    lastrun::Lastrun().Show();
}

}  // namespace

TraceSettings ReadTraceSettings(plat::Form& f) {
  TraceSettings s;
  s.displayCard = f["Dis_Cmb"].Text();
  s.palette = f["Pal_Cmb"].Text();
  s.fileFormat = f["For_Cmb"].Text();
  s.resolution = f["Res_Cmb"].Text();
  s.quality = f["Qual_Txt"].Text();
  s.antiAlias = f["Aa_Txt"].Text();
  s.startLine = f["St_Line_Txt"].Text();
  s.endLine = f["End_Line_Txt"].Text();
  s.displayTrace = f["Dis_Tr_Chk"].Value() == 1;
  s.verbose = f["Verb_Chk"].Value() == 1;
  s.promptExit = f["Pr_Ex_Chk"].Value() == 1;
  s.earlyExit = f["En_Ex_Chk"].Value() == 1;
  s.continueTrace = f["Con_Tr_Chk"].Value() == 1;
  s.saveBuffer = f["Buf_Chk"].Value() == 1;
  s.startEnd = f["Start_End_Chk"].Value() == 1;
  return s;
}

plat::TracerCommand TraceCommandFor(const TraceSettings& s, const std::string& workFile) {
  std::string format = "+f" + Letter(s.fileFormat) + " ";
  std::string antiAlias = plat::TrimLeft(s.antiAlias);
  std::string options = std::string(s.displayTrace ? "+d" : "-d") + Letter(s.displayCard) +
                        Letter(s.palette) + " " + format + plat::TrimRight(s.resolution) + " " +
                        Flag(s.verbose, "+v ") + "+q" + plat::TrimLeft(s.quality) + " " +
                        Flag(s.promptExit, " +p ") + Flag(s.earlyExit, " +x ") +
                        (NumberIsOne(antiAlias) ? "-a " : "+a" + antiAlias + " ") +
                        Flag(s.continueTrace, " +c ") + Flag(s.saveBuffer, " +b30 ");
  if (s.startEnd)
    options += " +s" + plat::TrimLeft(s.startLine) + "  +e" + plat::TrimLeft(s.endLine) + " ";
  return {workFile, OutputBase(workFile) + Extension(format), options};
}

std::string CommandLine(const plat::TracerCommand& c) {
  return "povray -i" + c.scene + " -o" + c.output + " " + c.options;
}

void Tr_Cmd_Click() {
  plat::Form& f = Ray1();
  TraceSettings settings = ReadTraceSettings(f);
  if (settings.resolution == kUserDefined) {
    plat::MsgBox("Resolution not set!", plat::kOkOnly, "WARNING");
    return;
  }
  if (f["File_Txt"].Text().empty()) return plat::Warning("Input File not selected!");
  if (settings.displayTrace && settings.verbose)
    return plat::Warning("Cannot have DISPLAY and VERBOSE on together!\r\nPlease turn one setting off.");

  std::vector<std::string> dirs;
  if (!LibraryDirs(dirs)) return;
  std::vector<plat::TracerCommand> commands;
  for (int k = 0; k <= RAY::Work_Count - 1; ++k)
    commands.push_back(TraceCommandFor(settings, RAY::Work_Files[static_cast<size_t>(k)]));
  for (const plat::TracerCommand& c : commands)
    if (auto name = plat::UnpassableName(c, dirs))
      return plat::Warning("Cannot trace " + c.scene + ": the name " + *name +
                         " holds both kinds of quote.");

  TheLastImages() = {true, {}};
  std::time_t batchStarted = std::time(nullptr);
  std::vector<LoggedRun> log;
  std::string logFault;
  for (size_t k = 0; k < commands.size(); ++k) {
    const plat::TracerCommand& c = commands[k];
    plat::ChildRun run;
    run.argv = plat::TracerArgv(c, dirs);
    LoggedRun logged{CommandLine(c), Joined(run.argv), {}, {}};
    run.banner = {logged.commandLine, "started: " + logged.started};
    run.newBatch = k == 0;
    // A tracer that draws the image in the terminal has all of it.
    if (!settings.displayTrace) run.progressRow = ProgressRowOf(k + 1, commands.size(), c.scene);
    run.stopsRest = k + 1 < commands.size();
    run.failureNote = [&](const plat::RunResult& r) {
      return std::vector<std::string>{
          "The ray tracer failed on " + c.scene + " (" + plat::DescribeOutcome(r) + ").",
          run.stopsRest ? "Press Enter to go on with the batch, Esc to stop it."
                        : "Press Enter to return to the panel."};
    };
    // Written as each run ends, before its prompt: a batch cut short by a
    // signal still has the runs it made.
    run.ended = [&](const plat::RunResult& r) {
      logged.result = r;
      if (!r.Failed()) {
        logged.image = plat::TracerOutputFile(c);
        TheLastImages().files.push_back(logged.image);
      }
      log.push_back(std::move(logged));
      logFault = WriteRunLog(batchStarted, log, commands.size());
    };
    f.Hide();
    f.Clear();
    plat::ChildRunEnd end = plat::RunChild(run);
    f.Show();
    f["Tr_Cmplt_Lbl"].SetCaption(plat::NumberText(static_cast<double>(k + 1)));
    plat::Refresh();  // the panel with its counter, between the runs
    if (end.restStopped) break;
  }
  if (log.empty()) return;
  ReportBatch(commands, log, logFault);
}

}  // namespace panel
