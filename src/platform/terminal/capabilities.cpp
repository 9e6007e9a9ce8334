/*
 * Looks up terminfo entries and writes them to standard output. String entries share one cache,
 * where the first answer for a name, even its absence, stays for the whole run. So the terminal's
 * description must be loaded before the first lookup.
 */
#include "platform/terminal/capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <map>
#include <optional>

#include "platform/files/files.h"

namespace terminal {

namespace {

// A capability's text without its delays ("$<5>", "$<2*/>"): only the
// library's own output turns them into waiting; written as they stand, they
// show on the screen.
std::string WithoutDelays(std::string_view cap) {
  std::string out;
  for (size_t i = 0; i < cap.size();) {
    if (cap.compare(i, 2, "$<") == 0) {
      size_t end = cap.find_first_not_of("0123456789.*/", i + 2);
      // "$<5>" at i = 0 gives end = 3 and goes on at 4; "$<>" has nothing inside and is copied as
      // text.
      if (end != std::string_view::npos && end > i + 2 && cap[end] == '>') {
        i = end + 1;
        continue;
      }
    }
    out += cap[i++];
  }
  return out;
}

}  // namespace

const char* Capability(const char* name) {
  // Map nodes never move, so pointers handed out stay valid as names are added.
  static std::map<std::string, std::optional<std::string>, std::less<>> kept;
  auto at = kept.find(std::string_view(name));
  if (at == kept.end()) {
    const char* cap = tigetstr(name);
    std::optional<std::string> text;
    if (cap && cap != reinterpret_cast<const char*>(-1)) text = WithoutDelays(cap);
    at = kept.emplace(name, std::move(text)).first;
  }
  return at->second ? at->second->c_str() : nullptr;
}

int NumberCapability(const char* name) { return tigetnum(name); }

void WriteAll(std::string_view bytes) { plat::WriteAll(STDOUT_FILENO, bytes); }

void WriteCapability(const char* name) {
  if (const char* cap = Capability(name)) WriteAll(cap);
}

std::string MoveTo(int row, int col) {
  const char* cup = Capability("cup");
  // Row and column count from 0.
  return cup ? tiparm(cup, row, col) : "";
}

}  // namespace terminal
