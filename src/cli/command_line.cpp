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
         "Started without arguments in a terminal of at least 80x25, it shows the panel.\n";
}

std::string HelpText() {
  return UsageText() +
         "\n"
         "A full-screen control panel for the ray tracer povray: pick the display, palette,\n"
         "resolution, file format and trace options, the library directories and up to five\n"
         "scenes, and press TRACE to run povray on each of them.\n"
         "\n"
         "Keys:\n"
         "  Tab, Shift+Tab          move between the controls\n"
         "  Enter, Space            press a button; Space toggles a check box\n"
         "  arrows                  move in lists and scroll bars\n"
         "  Alt+Down, F4            open a list\n"
         "  F1                      help on the form in front\n"
         "  F2                      the last run's log (Last run)\n"
         "  F3                      a preview of the last batch's images\n"
         "  Ctrl-L                  draw the screen anew\n"
         "  Ctrl-Z                  hand the terminal back to the shell until fg\n"
         "  Exit (the button)       end the program\n"
         "In the scene editor:\n"
         "  Ctrl+F, F3              find, find the next\n"
         "  Ctrl+G                  go to a line\n"
         "  Ctrl+Z, Ctrl+Y          undo, redo\n"
         "  Ctrl+Home, Ctrl+End     the start, the end of the text\n"
         "  Ctrl+Left, Ctrl+Right   a word left, right\n"
         "  Shift with a move       select\n"
         "The mouse clicks buttons, check boxes, lists and scroll bars; the wheel scrolls.\n"
         "\n"
         "Files, in the current directory:\n"
         "  ORVALENT.CFG            the panel's choices (Write .CFG)\n"
         "  POVRAY.DEF              the include and image directories (Write .DEF)\n"
         "  ORVALENT.LOG            what the last TRACE's runs wrote\n"
         "  the images              as povray writes them: the scene's name with the\n"
         "                          format's extension\n"
         "\n"
         "Options:\n"
         "  --help                  show this help and exit\n"
         "  --version               show the name and version and exit\n"
         "\n"
         "Exit status: 0 after Exit, --help or --version; 1 when standard input and output\n"
         "are not a terminal that can show the panel; 2 for a wrong argument.\n"
         "See orvalent(1) for more.\n";
}

std::string VersionText() { return std::string("orvalent ") + ORVALENT_VERSION + "\n"; }

}  // namespace cli
