// Fitting a message box's text into the cells that the screen leaves it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace look {

// A one-line text in at most `cells` cells: whole when it fits, otherwise
// cut with "..." at its end.
std::string CutToCells(std::string_view utf8, int cells);

// The lines in at most `width` cells and `height` lines. A line that fits
// stays exactly as it is; a longer one breaks at blanks, and a word that fits
// on no line is cut with "...". Past the height the last line is "...".
std::vector<std::string> FitLines(const std::vector<std::string>& lines, int width, int height);

}  // namespace look
