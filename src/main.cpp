#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "panel/ray1.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/terminal_frontend.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  cli::Request request = cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (request.action) {
    case cli::Action::Help: std::fputs(cli::HelpText().c_str(), stdout); return cli::kExitDone;
    case cli::Action::Version: std::fputs(cli::VersionText().c_str(), stdout); return cli::kExitDone;
    case cli::Action::Refuse:
      std::fprintf(stderr, "orvalent: %s\n%s", terminal::Printable(request.refusal).c_str(),
                   cli::UsageText().c_str());
      return cli::kExitWrongArgument;
    case cli::Action::ShowPanel: break;
  }
  if (auto problem = terminal::TerminalProblem()) {
    std::fprintf(stderr, "orvalent: %s.\n", terminal::Printable(*problem).c_str());
    return cli::kExitNoTerminal;
  }
  terminal::TerminalFrontend frontend;
  panel::Ray1().Show();
  frontend.Run();
  return cli::kExitDone;
}
