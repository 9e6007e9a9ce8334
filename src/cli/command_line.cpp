/*
 * Turns the program's arguments into a Request, or into a refusal with its reason, and holds the
 * texts for usage, help and version. ParseArguments walks the arguments once, splits each option
 * into a name and an optional value, checks the value with PartitionName, Count or TimeLimit and
 * stores it in the request's SlurmChoice. The first fault ends the walk. That the other options
 * need --slurm is checked only after it, so their order does not matter. Nothing is printed here:
 * the caller gets the texts.
 */
#include "cli/command_line.h"

#include <cctype>
#include <optional>

namespace cli {

namespace {

constexpr int kMostBands = 999;  // under Slurm's usual MaxArraySize of 1001
constexpr int kMostCpusPerBand = 4096;

// A whole number from 1 to most, digits only.
std::optional<int> Count(const std::string& text, int most) {
  // The length is held to six digits before std::stoi, which throws on a number too large for int.
  // Leading zeros count towards it: "000004" gives 4, "0000004" is refused.
  if (text.empty() || text.size() > 6) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  int n = std::stoi(text);
  if (n < 1 || n > most) return std::nullopt;
  return n;
}

// sbatch's time forms: M, M:S, H:M:S, D-H, D-H:M, D-H:M:S, or UNLIMITED.
bool TimeLimit(const std::string& text) {
  if (text == "UNLIMITED" || text == "unlimited" || text == "infinite") return true;
  size_t dash = text.find('-');
  std::string clock = dash == std::string::npos ? text : text.substr(dash + 1);
  // A dash must have days before it and may come only once. "1-12:30" gives the days "1" and the
  // clock "12:30"; "-5" and "1-2-3" are refused.
  if (dash != std::string::npos && (dash == 0 || text.find('-', dash + 1) != std::string::npos)) return false;
  for (size_t k = 0; k < (dash == std::string::npos ? 0 : dash); ++k)
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
  int fields = 1;
  bool digitBefore = false;
  for (char c : clock) {
    if (c == ':') {
      if (!digitBefore) return false;
      ++fields;
      digitBefore = false;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digitBefore = true;
    } else {
      return false;
    }
  }
  // The last field must hold a digit too, which refuses "", "5:" and "1-". The colons allow three
  // fields at most: "1:2:3" passes, "1:2:3:4" does not.
  return digitBefore && fields <= 3;
}

// Slurm's partition names: letters, digits, '_', '-' and '.'.
bool PartitionName(const std::string& text) {
  // An empty name is refused because SbatchArgv takes an empty partition to mean that none was
  // given.
  if (text.empty() || text[0] == '-') return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

Request Refused(std::string why) { return {Action::Refuse, std::move(why), {}}; }

}  // namespace

Request ParseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  // Only the first argument is looked at here; a --help or --version further on, as in "--slurm
  // --help", is refused inside the loop.
  if (arguments.size() > 1 && (first == "--help" || first == "--version"))
    return Refused("'" + first + "' takes no further arguments");
  if (first == "--help") return {Action::Help, "", {}};
  if (first == "--version") return {Action::Version, "", {}};
  Request request;
  cluster::SlurmChoice& slurm = request.slurm;
  std::vector<std::string> given;
  for (size_t k = 0; k < arguments.size(); ++k) {
    std::string option = arguments[k];
    std::optional<std::string> value;
    size_t equals = option.find('=');
    // Cut at the first '=', so "--time=1-0" becomes the option "--time" and the value "1-0". A
    // value that is present but empty, as in "--time=", stays distinct from no value and does not
    // take the next argument.
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    bool takesValue = option == "--partition" || option == "--bands" || option == "--cpus-per-band" ||
                      option == "--time";
    // With a value, as in "--slurm=yes", this branch is passed over and the argument ends as an
    // unknown option.
    if (option == "--slurm" && !value) {
      slurm.on = true;
    } else if (takesValue) {
      if (!value) {
        if (k + 1 == arguments.size()) return Refused("'" + option + "' needs a value");
        // The next argument is taken whatever it looks like, and k moves past it. In "--time
        // --slurm" the word "--slurm" is the time, which TimeLimit then refuses.
        value = arguments[++k];
      }
      const std::string& v = *value;
      std::string bad = "'" + option + "' takes ";
      if (option == "--partition" && !PartitionName(v))
        return Refused(bad + "a partition's name (letters, digits, '_', '-', '.'), not '" + v + "'");
      if (option == "--bands" && !Count(v, kMostBands))
        return Refused(bad + "a whole number from 1 to " + std::to_string(kMostBands) + ", not '" + v + "'");
      if (option == "--cpus-per-band" && !Count(v, kMostCpusPerBand))
        return Refused(bad + "a whole number from 1 to " + std::to_string(kMostCpusPerBand) + ", not '" + v +
                       "'");
      if (option == "--time" && !TimeLimit(v))
        return Refused(bad + "a time as sbatch does (minutes, H:M:S, D-H:M:S), not '" + v + "'");
      if (option == "--partition") slurm.partition = v;
      // Count cannot come back empty here: the same text passed the same limit a few lines above.
      if (option == "--bands") slurm.bands = *Count(v, kMostBands);
      if (option == "--cpus-per-band") slurm.cpusPerBand = *Count(v, kMostCpusPerBand);
      if (option == "--time") slurm.timeLimit = v;
    } else if (option == "--help" || option == "--version") {
      return Refused("'" + option + "' takes no other arguments");
    } else if (!arguments[k].empty() && arguments[k][0] == '-') {
      return Refused("unknown option '" + arguments[k] + "'");
    } else {
      return Refused("unexpected argument '" + arguments[k] + "': the panel takes no file names");
    }
    // Compared by name alone, so "--bands=2 --bands 3" counts as given twice. The value stored by
    // then does no harm, as a refusal carries a fresh SlurmChoice.
    for (const std::string& g : given)
      if (g == option) return Refused("'" + option + "' is given twice");
    given.push_back(option);
  }
  // Done after the loop so that "--bands 2 --slurm" is as good as "--slurm --bands 2".
  for (const std::string& g : given)
    if (g != "--slurm" && !slurm.on) return Refused("'" + g + "' goes with --slurm");
  return request;
}

std::string UsageText() {
  return "Usage: orvalent [--help | --version]\n"
         "       orvalent --slurm [--partition NAME] [--bands N] [--cpus-per-band N]\n"
         "                [--time LIMIT]\n"
         "Started without arguments in a terminal of at least 80x24, it shows the panel.\n";
}

// Fits, with the shell's next prompt, in a terminal of 80x25.
std::string HelpText() {
  // The numbers in brackets and the exit statuses are plain text here, not taken from SlurmChoice
  // or the kExit constants, so a change there needs one here.
  return UsageText() +
         "A full-screen control panel for the ray tracer povray: choose its options, the\n"
         "library directories and up to five scenes, and TRACE runs povray on each.\n"
         "With --slurm, TRACE submits the batch to Slurm as one job array: each scene's\n"
         "rows in N bands (4), each a task of N CPUs (1), the images joined at the end.\n"
         "Keys on the panel:\n"
         "  Tab, Shift+Tab   move between controls  Enter, Space  press a button\n"
         "  Space            toggle a check box     arrows        move in a list or bar\n"
         "  Alt+Down, F4     open a list            F1            help on the form\n"
         "  F2               the last run's log     F3            preview the last images\n"
         "  Ctrl-L           draw the screen anew   Ctrl-Z        suspend until fg\n"
         "  The Exit button ends the program. The mouse clicks; its wheel scrolls.\n"
         "In the scene editor:\n"
         "  Ctrl+F, F3       find, find the next    Ctrl+G        go to a line\n"
         "  Ctrl+Z, Ctrl+Y   undo, redo             Shift+arrows  select\n"
         "  Ctrl+Home, End   the start, the end     Ctrl+Left, Right  a word left, right\n"
         "Files in the current directory: ORVALENT.CFG (the panel's choices), POVRAY.DEF\n"
         "(the library directories), ORVALENT.LOG (the last TRACE) and povray's images.\n"
         "Exit status: 0 after Exit, --help or --version; 1 when no terminal can show the\n"
         "panel or this answer cannot be written; 2 for a wrong argument.\n"
         "See orvalent(1) for more.\n";
}

std::string VersionText() {
  return std::string("orvalent ") + ORVALENT_VERSION + "\n" +
         "Copyright (C) 2026 The Orvalent developers\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace cli
