// The scene language's reserved words and directives, as the editor colours
// them: povray 3.7's words, kept here as a table of our own.
#pragma once
#include <string_view>

namespace plat {

bool IsSceneKeyword(std::string_view word);
// A directive's word without its '#': "declare", "include", ...
bool IsSceneDirective(std::string_view word);

}  // namespace plat
