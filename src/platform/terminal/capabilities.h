// The terminal's description (terminfo) as text ready to write, and writing
// to the terminal outside curses.
#pragma once
#include <string>
#include <string_view>

namespace terminal {

// A string capability of the terminal without its delays, or null when it
// has none.
const char* Capability(const char* name);
// A number capability of the terminal, or a negative number when it has none.
int NumberCapability(const char* name);
// What the terminal does not take is lost: there is nowhere to report it.
void WriteAll(std::string_view bytes);
void WriteCapability(const char* name);
// The cursor to a cell, by the terminal's own sequence.
std::string MoveTo(int row, int col);

}  // namespace terminal
