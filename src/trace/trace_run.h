// The trace run: the panel's settings turned into one ray tracer command line
// per work file, and the click that runs them.
#pragma once
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tracer/tracer.h"

namespace panel {

// The panel's controls as the click reads them, texts untouched.
struct TraceSettings {
  std::string displayCard, palette, fileFormat, resolution, quality, antiAlias, startLine, endLine;
  bool displayTrace = false, verbose = false, promptExit = false, earlyExit = false,
       continueTrace = false, saveBuffer = false, startEnd = false;
};

TraceSettings ReadTraceSettings(plat::Form& ray1);

// The command for one work file, and the command line it reads as.
plat::TracerCommand TraceCommandFor(const TraceSettings& settings, const std::string& workFile);
std::string CommandLine(const plat::TracerCommand& command);
// An argv as the log and the banner show it: its words joined by blanks.
std::string JoinedWords(const std::vector<std::string>& words);

void Tr_Cmd_Click();

}  // namespace panel
