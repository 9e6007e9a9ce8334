// The scene language's reserved words and directives, as the editor colours
// them: povray 3.7's words, kept here as a table that scripts/scene-words
// writes from the installed povray.
#pragma once
#include <string_view>
#include <vector>

namespace plat {

// A word that povray refuses as a declared name: its reserved words, the
// directives' words among them.
bool IsSceneKeyword(std::string_view word);
// A directive's word without its '#': "declare", "include", ...
bool IsSceneDirective(std::string_view word);
// Every keyword, in the order of the alphabet.
std::vector<std::string_view> SceneKeywords();

}  // namespace plat
