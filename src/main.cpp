/*
 * Parses the arguments, answers help, version and refusals at once, and otherwise runs the panel
 * until the frontend ends. The exit code tells these outcomes apart.
 */
#include <clocale>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cluster/slurm_choice.h"
#include "panel/ray1.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/locale_text.h"
#include "platform/terminal/terminal_frontend.h"
#include "trace/slurm_trace.h"

namespace {

// A full disk or a closed standard output must not pass for an answer given.
int Answer(const std::string& text, const char* option) {
  // The flush matters because stdout may be buffered, so a full disk can show up only then.
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return cli::kExitDone;
  // Saved at once, since later library calls may change errno.
  int error = errno;
  std::fprintf(stderr, "orvalent: cannot write the answer to %s: %s\n", option, std::strerror(error));
  return cli::kExitAnswerNotWritten;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  cli::Request request = cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (request.action) {
    case cli::Action::Help: return Answer(cli::HelpText(), "--help");
    case cli::Action::Version: return Answer(cli::VersionText(), "--version");
    case cli::Action::Refuse:
      std::fprintf(stderr, "orvalent: %s\n%s", terminal::Printable(request.refusal).c_str(),
                   cli::UsageText().c_str());
      return cli::kExitWrongArgument;
    case cli::Action::ShowPanel: break;
  }
  // Checked only after the switch, so help and version also work without a usable terminal.
  if (auto problem = terminal::TerminalProblem()) {
    std::fprintf(stderr, "orvalent: %s.\n", terminal::Printable(*problem).c_str());
    return cli::kExitNoTerminal;
  }
  // Must come before the panel is shown: Ray1_Load reads this choice for Slurm_Lbl.
  cluster::TheSlurmChoice() = request.slurm;
  terminal::TerminalFrontend frontend;
  panel::Ray1().Show();
  if (request.slurm.on) panel::FollowUnfinishedSlurmBatch();
  frontend.Run();
  return cli::kExitDone;
}
