// What the program does with its arguments: none starts the panel, --slurm
// and its options start it with TRACE going to Slurm, --help and --version
// answer on standard output, anything else is refused with the usage on
// standard error. Decided before the terminal is looked at, so that the
// answers also reach a pipe or a file.
#pragma once
#include <string>
#include <vector>

#include "cluster/slurm_choice.h"

namespace cli {

enum class Action { ShowPanel, Help, Version, Refuse };

struct Request {
  Action action = Action::ShowPanel;
  std::string refusal;  // for Refuse: one line saying which argument and why
  cluster::SlurmChoice slurm;  // --slurm and its options
};

Request ParseArguments(const std::vector<std::string>& arguments);

std::string UsageText();
std::string HelpText();
std::string VersionText();

// The exit statuses the program ends with.
constexpr int kExitDone = 0;
constexpr int kExitNoTerminal = 1;
constexpr int kExitAnswerNotWritten = 1;  // --help or --version
constexpr int kExitWrongArgument = 2;

}  // namespace cli
