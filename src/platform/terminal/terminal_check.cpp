/*
 * Checks the terminal from the cheapest question to the terminfo lookup and returns the first
 * obstacle found.
 */
#include "platform/terminal/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace terminal {

std::optional<std::string> TerminalProblem() {
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  const char* type = std::getenv("TERM");
  if (!type || !*type) return "TERM is not set, so the terminal's type is not known";
  int err = 0;
  // Given a place for the error, setupterm returns instead of printing a message and exiting the
  // program.
  if (setupterm(type, STDOUT_FILENO, &err) != OK)
    return err == -1 ? std::string("no terminal descriptions (terminfo) are installed")
                     : "the terminal type '" + std::string(type) + "' (TERM) is not known";
  const char* cup = tigetstr("cup");
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
  // capability.
  bool placesCursor = cup && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!placesCursor)
    return "the terminal type '" + std::string(type) + "' (TERM) cannot place the cursor";
  return std::nullopt;
}

}  // namespace terminal
