// Startup time, keystroke response and peak memory of a full-screen program
// next to Debian's dialog, each in an 80x25 pseudo-terminal.
//
//   orvalent_bench [--runs N] [--tab-key KEYS] [--exit-keys KEYS] PROGRAM [ARGS...]
//
// KEYS take C escapes: \e \t \r \n \xHH. Without --exit-keys the program is
// ended with SIGTERM.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

constexpr int kCols = 80, kRows = 25;
constexpr int kFrameQuietMs = 150, kKeyQuietMs = 60;
constexpr int kFrameTimeoutMs = 5000, kKeyTimeoutMs = 1000, kExitGraceMs = 2000;
constexpr int kKeystrokes = 40;

struct Target {
  std::vector<std::string> argv;
  std::string tabKey;
  std::string exitKeys;
};

struct KeyFigures {
  double medianMs = NAN;
  double medianBytes = NAN;
  int unanswered = 0;
};

struct Figures {
  double startupMs = NAN;
  KeyFigures tab, typing;
  long maxRssKb = 0;
};

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    if (c == 'e') out += '\x1b';
    else if (c == 't') out += '\t';
    else if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 'x' && i + 2 < s.size()) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

bool InPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

double StartupMs(const Target& t, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
    Burst frame = p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
    if (frame.bytes) times.push_back(Ms(frame.lastByte - p.Started()));
    p.End(t.exitKeys, kExitGraceMs);
  }
  return Median(times);
}

KeyFigures Keystrokes(PtyProgram& p, const std::vector<std::string>& keys) {
  std::vector<double> times, bytes;
  KeyFigures f;
  for (const std::string& key : keys) {
    auto sent = Clock::now();
    p.Write(key);
    Burst response = p.ReadUntilQuiet(kKeyQuietMs, kKeyTimeoutMs);
    bytes.push_back(static_cast<double>(response.bytes));
    if (response.bytes) times.push_back(Ms(response.lastByte - sent));
    else ++f.unanswered;
  }
  f.medianMs = Median(times);
  f.medianBytes = Median(bytes);
  return f;
}

// Typing comes first, while the first text box still has the focus: in
// dialog a letter on a button is that button's hot key.
Figures Measure(const Target& t, int runs) {
  Figures f;
  f.startupMs = StartupMs(t, runs);
  PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
  std::vector<std::string> letters, tabs(kKeystrokes, t.tabKey);
  for (int i = 0; i < kKeystrokes; ++i) letters.push_back(std::string(1, 'a' + i % 26));
  f.typing = Keystrokes(p, letters);
  f.tab = Keystrokes(p, tabs);
  f.maxRssKb = p.End(t.exitKeys, kExitGraceMs).ru_maxrss;
  return f;
}

void Row(const char* what, double ours, std::optional<double> reference, const char* unit) {
  std::printf("%-28s %12.2f", what, ours);
  if (reference) std::printf(" %12.2f %9.2f", *reference, ours / *reference);
  std::printf("  %s\n", unit);
}

void Report(const Figures& ours, const std::optional<Figures>& ref, int runs) {
  auto r = [&](auto field) { return ref ? std::optional<double>(field(*ref)) : std::nullopt; };
  std::printf("%-28s %12s %12s %9s\n", "", "ours", "dialog", "ours/ref");
  Row(("first frame, median of " + std::to_string(runs)).c_str(), ours.startupMs,
      r([](const Figures& f) { return f.startupMs; }), "ms");
  Row("Tab response, median", ours.tab.medianMs, r([](const Figures& f) { return f.tab.medianMs; }), "ms");
  Row("Tab bytes, median", ours.tab.medianBytes, r([](const Figures& f) { return f.tab.medianBytes; }), "bytes");
  Row("typing response, median", ours.typing.medianMs,
      r([](const Figures& f) { return f.typing.medianMs; }), "ms");
  Row("typing bytes, median", ours.typing.medianBytes,
      r([](const Figures& f) { return f.typing.medianBytes; }), "bytes");
  Row("peak memory (ru_maxrss)", static_cast<double>(ours.maxRssKb),
      r([](const Figures& f) { return static_cast<double>(f.maxRssKb); }), "KiB");
  std::printf("keys with no answer within %d ms: ours Tab %d, typing %d", kKeyTimeoutMs,
              ours.tab.unanswered, ours.typing.unanswered);
  if (ref) std::printf("; dialog Tab %d, typing %d", ref->tab.unanswered, ref->typing.unanswered);
  std::printf("\n");
}

int Usage() {
  std::fprintf(stderr,
               "usage: orvalent_bench [--runs N] [--tab-key KEYS] [--exit-keys KEYS] PROGRAM [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  Target ours{{}, "\t", ""};
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    if (i + 1 >= argc) return Usage();
    std::string option = argv[i], value = argv[i + 1];
    if (option == "--runs") runs = std::max(1, std::atoi(value.c_str()));
    else if (option == "--tab-key") ours.tabKey = Unescape(value);
    else if (option == "--exit-keys") ours.exitKeys = Unescape(value);
    else return Usage();
  }
  if (i >= argc) return Usage();
  ours.argv.assign(argv + i, argv + argc);
  if (!InPath(ours.argv[0])) {
    std::fprintf(stderr, "cannot run %s\n", ours.argv[0].c_str());
    return 1;
  }
  std::printf("%dx%d pty, TERM=xterm-256color; quiet after %d ms (frame), %d ms (key); %d keys each\n",
              kCols, kRows, kFrameQuietMs, kKeyQuietMs, kKeystrokes);
  Figures mine = Measure(ours, runs);
  std::optional<Figures> reference;
  if (InPath("dialog")) {
    Target dialog{{"dialog", "--inputbox", "Name:", "8", "40"}, "\t", "\x1b"};
    reference = Measure(dialog, runs);
  } else {
    std::printf("dialog not found (Debian package dialog): no reference figures\n");
  }
  Report(mine, reference, runs);
  return 0;
}
