// Characters as the locale of the terminal can write them.
#pragma once
#include <string>
#include <string_view>

namespace terminal {

bool Utf8Locale();
// A character the locale can write in one cell; '?' stands in for others.
wchar_t InLocale(char32_t ch);
// A byte of the locale's own encoding as a character; 0 for none.
char32_t LocaleByte(unsigned char byte);

// Text written to the terminal outside the grid (before a run, after a
// failed one, on exit): each character as the grid would show it, so that
// control bytes and bytes that are no text show as stand-ins.
std::string Printable(std::string_view utf8);

}  // namespace terminal
