#include "tracer/tracer.h"

#include <cstring>

namespace plat {

namespace {

enum class Rest { None, Value, Any };

// Measured on Debian's povray 3.7. A word that no row matches passes as it
// stands. "becomes" is followed by the rest of the word; nullptr drops it.
struct Translation {
  const char* word;
  Rest rest;
  const char* becomes;
};
const Translation kTranslations[] = {
    // word   rest         becomes
    {"+a",  Rest::Value, "+a0"},    // the threshold follows "+a0": "+a.3" is "+a0.3"
    {"+b",  Rest::Any,   nullptr},  // no buffer setting
    {"+s",  Rest::None,  nullptr},
    {"+s",  Rest::Value, "+sr"},    // start row
    {"+e",  Rest::None,  nullptr},
    {"+e",  Rest::Value, "+er"},    // end row
    {"+fd", Rest::None,  "+fp"},    // no dump format: PPM is the nearest
    {"+fr", Rest::None,  "+fp"},    // no raw format: PPM is the nearest
};

bool Matches(const Translation& t, const std::string& word) {
  size_t n = std::strlen(t.word);
  if (word.compare(0, n, t.word) != 0) return false;
  switch (t.rest) {
    case Rest::None: return word.size() == n;
    case Rest::Value: return word.size() > n;
    case Rest::Any: return true;
  }
  return false;
}

// Unquoted, povray 3.7 cuts a name at a blank, ";", "=", "#", "'" or a tab.
std::string Quoted(const std::string& name) {
  if (name.find('"') == std::string::npos) return '"' + name + '"';
  return '\'' + name + '\'';
}

bool Passable(const std::string& name) {
  return name.find('"') == std::string::npos || name.find('\'') == std::string::npos;
}

}  // namespace

std::string TranslateOption(const std::string& word) {
  for (const Translation& t : kTranslations)
    if (Matches(t, word))
      return t.becomes ? t.becomes + word.substr(std::strlen(t.word)) : std::string();
  return word;
}

namespace {

// povray 3.7's output formats by the letter after "+f", either case.
const char* FormatExtension(char letter) {
  switch (letter | 0x20) {
    case 't': case 'c': return ".tga";
    case 'n': return ".png";
    case 'p': return ".ppm";
    case 'b': return ".bmp";
    case 'j': return ".jpg";
    case 'e': return ".exr";
    case 'h': return ".hdr";
    default: return nullptr;
  }
}

}  // namespace

std::string TracerOutputFile(const TracerCommand& command) {
  const char* extension = ".png";
  std::vector<std::string> argv = TracerArgv(command, {});
  for (const std::string& word : argv) {
    if (word.size() < 2 || word[1] != 'f' || (word[0] != '+' && word[0] != '-')) continue;
    if (word[0] == '-') extension = nullptr;
    else extension = word.size() == 2 ? ".png" : FormatExtension(word[2]);
  }
  if (!extension) return "";
  const std::string& name = command.output;
  size_t n = std::strlen(extension);
  if (name.size() >= n && name.compare(name.size() - n, n, extension) == 0) return name;
  return name + extension;
}

std::optional<std::string> UnpassableName(const TracerCommand& command,
                                          const std::vector<std::string>& libraryDirs) {
  for (const std::string* name : {&command.scene, &command.output})
    if (!Passable(*name)) return *name;
  for (const std::string& dir : libraryDirs)
    if (!Passable(dir)) return dir;
  return std::nullopt;
}

std::vector<std::string> TracerArgv(const TracerCommand& command,
                                    const std::vector<std::string>& libraryDirs) {
  std::vector<std::string> argv = {"povray", "-i" + Quoted(command.scene),
                                   "-o" + Quoted(command.output)};
  const std::string& options = command.options;
  size_t start = 0;
  while (start < options.size()) {
    size_t end = options.find(' ', start);
    if (end == std::string::npos) end = options.size();
    if (end > start) {
      std::string word = TranslateOption(options.substr(start, end - start));
      if (!word.empty()) argv.push_back(word);
    }
    start = end + 1;
  }
  // povray 3.7 finds includes and the scene itself through "+L".
  for (const std::string& dir : libraryDirs)
    if (!dir.empty()) argv.push_back("+L" + Quoted(dir));
  return argv;
}

}  // namespace plat
