#include "cli/command_line.h"

namespace cli {

Request ParseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  if (arguments.size() > 1 && (first == "--help" || first == "--version"))
    return {Action::Refuse, "'" + first + "' takes no further arguments"};
  if (first == "--help") return {Action::Help, ""};
  if (first == "--version") return {Action::Version, ""};
  if (!first.empty() && first[0] == '-') return {Action::Refuse, "unknown option '" + first + "'"};
  return {Action::Refuse, "unexpected argument '" + first + "': the panel takes no file names"};
}

std::string UsageText() {
  return "Usage: orvalent [--help | --version]\n"
         "Started without arguments in a terminal of at least 80x24, it shows the panel.\n";
}

// Fits, with the shell's next prompt, in a terminal of 80x25.
std::string HelpText() {
  return UsageText() +
         "A full-screen control panel for the ray tracer povray: choose its options, the\n"
         "library directories and up to five scenes, and TRACE runs povray on each.\n"
         "\n"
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
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and the licence and exit\n"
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
