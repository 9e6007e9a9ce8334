#include "trace/trace_run.h"

#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cluster/slurm_choice.h"
#include "lastrun/lastrun.h"
#include "libpaths/povray_def.h"
#include "panel/panel_lists.h"
#include "panel/ray1.h"
#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "ray/ray_module.h"
#include "trace/batch_report.h"
#include "trace/last_images.h"
#include "trace/progress_row.h"
#include "trace/run_log.h"
#include "trace/scene_passes.h"
#include "trace/slurm_trace.h"
#include "tracer/tracer_errors.h"
#include "workfiles/filexxx.h"

namespace panel {

namespace {

// The first character (a UTF-8 sequence, or one byte) after leading blanks.
std::string Letter(const std::string& text) {
  std::string s = plat::TrimLeft(text);
  if (s.empty()) return s;
  // A length of 0 means no valid sequence, and one byte is taken instead. "  VGA" gives "V"; a
  // blank text has returned already.
  size_t len = plat::Utf8SequenceLength(s, 0);
  return s.substr(0, len ? len : 1);
}

// Taken from the last character of the format option.
std::string Extension(const std::string& formatOption) {
  // back() needs at least one character that is not blank. TraceCommandFor passes "+f", a letter
  // and a blank, so "+ft " gives ".tga", and with no letter chosen the 'f' falls to the default.
  switch (plat::TrimRight(formatOption).back()) {
    case 't': return ".tga";
    case 'd': return ".qrt";
    case 'r': return ".raw";
    default: return "";
  }
}

// The name without its last four characters; a shorter name stays whole.
std::string OutputBase(const std::string& name) {
  // A name of up to three characters equals its own last three. "CHESS.POV" loses ".POV" and
  // becomes "CHESS".
  if (plat::LastChars(name, 3) == name) return name;
  return name.substr(0, name.size() - plat::LastChars(name, 4).size());
}

// Whether the decimal number that the text begins with (sign, digits, point,
// fraction) is exactly 1; a text that begins with no number counts as 0.
bool NumberIsOne(const std::string& text) {
  // Compares digits instead of converting, so nothing is rounded: "1", "+01.00" and "1 x" are one,
  // while "1.0001", "10" and "-1" are not.
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') return false;
    ++i;
  }
  auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  // Leading zeros are skipped, so "001" leaves "1" and "0" leaves nothing.
  std::string whole;
  for (; digit(i); ++i)
    if (!(whole.empty() && text[i] == '0')) whole += text[i];
  if (i < text.size() && text[i] == '.')
    for (++i; digit(i); ++i)
      if (text[i] != '0') return false;
  return whole == "1";
}

std::string Flag(bool on, const char* option) { return on ? option : ""; }

// The library directories of POVRAY.DEF, none without the file; false after
// a WARNING when the file is there but cannot be read.
bool LibraryDirs(std::vector<std::string>& dirs) {
  libpaths::PovrayDefRead def = libpaths::ReadPovrayDef();
  if (!def.fault.empty()) {
    plat::Warning(def.fault + "\r\nNothing was traced: the runs would not find their scenes.");
    return false;
  }
  // Without the file the list stays as the caller gave it, here empty, and that is no fault.
  if (def.paths) dirs = {def.paths->include, def.paths->image};
  return true;
}

// Takes the commands from `from` up to but not including `to`, so the same index can end one list
// and begin the next.
std::string Names(const std::vector<plat::TracerCommand>& commands, size_t from, size_t to) {
  std::string names;
  for (size_t k = from; k < to; ++k) names += (k > from ? ", " : "") + commands[k].scene;
  return names;
}

// The bottom row while a scene renders, from the tracer's progress lines.
std::function<std::string(std::string_view, double)> ProgressRowOf(size_t scene, size_t scenes,
                                                                   const std::string& name, bool pretraceFirst) {
  auto rows = std::make_shared<ProgressRows>(scene, scenes, name, pretraceFirst);
  return [rows](std::string_view text, double seconds) { return rows->Next(text, seconds); };
}

// What Esc left of the batch: the scenes that ran and those not started.
std::string StoppedText(const std::vector<plat::TracerCommand>& commands, size_t ran) {
  // Commands run in order, so the first `ran` of them are those that ran. With 2 of 5 run, the
  // text names scenes 1 and 2, then 3 to 5.
  if (ran == commands.size()) return "";
  return "Esc stopped the batch after " + Names(commands, 0, ran) + "; not started: " +
         Names(commands, ran, commands.size()) + ".";
}

}  // namespace

// The texts are taken as typed and trimmed only in TraceCommandFor; a check box counts as on only
// at the value 1.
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
  // With display off, card "1 x", palette "3 y", format "t z", resolution "+w320 +h200", quality
  // "9", anti-alias "1" and the other options off, this gives "-d13 +ft +w320 +h200 +q9 -a ". An
  // anti-alias of "0.3" would end it with "+a0.3 " instead.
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

// Nothing is quoted, so a word with a blank cannot be told from two words. The result is for the
// banner and the log; the run itself gets the list.
std::string JoinedWords(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// The text for the banner and the log, as in "povray -iCHESS.POV -oCHESS.tga" and the options; the
// arguments that are run come from TracerArgv.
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
  // The File box keeps the last work file's name after the work files form
  // returned an empty list: a TRACE would seem to run it.
  if (RAY::Work_Count <= 0) {
    plat::Alert("The work list is empty: nothing was traced.\r\n"
                "Put scenes on it with 'Br' beside the File box,\r\nAdd, and Return to Control.",
                plat::kOkOnly, "ADVICE");
    return;
  }

  std::vector<std::string> dirs;
  if (!LibraryDirs(dirs)) return;
  std::vector<plat::TracerCommand> commands;
  for (int k = 0; k <= RAY::Work_Count - 1; ++k)
    commands.push_back(TraceCommandFor(settings, RAY::Work_Files[static_cast<size_t>(k)]));
  for (const plat::TracerCommand& c : commands)
    if (auto name = plat::UnpassableName(c, dirs))
      return plat::Warning("Cannot trace " + c.scene + ": the name " + *name +
                         " holds both kinds of quote.");
  if (cluster::TheSlurmChoice().on) return TraceOnSlurm(settings, dirs);

  TheLastImages() = {true, {}};
  std::time_t batchStarted = std::time(nullptr);
  std::vector<LoggedRun> log;
  std::string logFault;
  for (size_t k = 0; k < commands.size(); ++k) {
    const plat::TracerCommand& c = commands[k];
    plat::ChildRun run;
    run.argv = plat::TracerArgv(c, dirs);
    LoggedRun logged{CommandLine(c), JoinedWords(run.argv), {}, {}, {}};
    run.banner = {logged.commandLine, "started: " + logged.started};
    run.newBatch = k == 0;
    // A tracer that draws the image in the terminal has all of it.
    if (!settings.displayTrace)
      run.progressRow = ProgressRowOf(k + 1, commands.size(), c.scene, RendersRadiosity(c.scene, c.options, dirs));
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
  std::vector<FailedScene> failures;
  for (size_t k = 0; k < log.size(); ++k)
    if (log[k].result.Failed())
      failures.push_back({commands[k].scene + " (" + plat::DescribeOutcome(log[k].result) + ")", &log[k].result.output});
  ReportBatch(failures, StoppedText(commands, log.size()), logFault);
}

}  // namespace panel
