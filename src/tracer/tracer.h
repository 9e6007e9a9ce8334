// The ray tracer binding. The panel builds its command lines for a tracer
// that reads POVRAY.DEF by itself and takes the older option forms; the one
// installed here (Debian's povray 3.7) does neither. This turns the panel's
// command into the argv that starts the installed tracer with the same
// meaning.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The panel's command line in its parts: "povray -i<scene> -o<output> <options>".
struct TracerCommand {
  std::string scene, output;
  std::string options;  // option words separated by blanks, as the panel joins them
};

// One of the panel's option words as the installed tracer takes it; empty
// when it has no counterpart there and is dropped.
std::string TranslateOption(const std::string& word);

// The first of the names (scene, output, library directories) that cannot
// reach the tracer whole: one that holds both kinds of quote.
std::optional<std::string> UnpassableName(const TracerCommand& command,
                                          const std::vector<std::string>& libraryDirs);

// "povray", the scene and output names quoted inside their options, each
// option word translated, and "+L" with each non-empty library directory.
std::vector<std::string> TracerArgv(const TracerCommand& command,
                                    const std::vector<std::string>& libraryDirs);

// The image file the installed tracer writes for the command, in the current
// directory: the output name with the extension of the last "+f" option
// (PNG without one) unless the name already ends with it; empty when the
// last is "-f" (no image) or names no format it has.
std::string TracerOutputFile(const TracerCommand& command);

}  // namespace plat
