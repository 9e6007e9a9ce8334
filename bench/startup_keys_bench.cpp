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
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

constexpr int kCols = 80, kRows = 25;
constexpr int kFrameQuietMs = 150, kKeyQuietMs = 60;
constexpr int kFrameTimeoutMs = 5000, kKeyTimeoutMs = 1000, kExitGraceMs = 2000;
constexpr int kKeystrokes = 40, kBurst = 50, kRoom = 15;
constexpr int kCpuKeys = 400, kCpuRuns = 5, kCpuQuietMs = 10;
constexpr int kValgrindFrameQuietMs = 1000, kValgrindQuietMs = 100, kValgrindTimeoutMs = 20000;
constexpr int kCountedKeys = 100;

struct Target {
  std::vector<std::string> argv;
  std::string tabKey, backTabKey, burstKey;
  std::string exitKeys;
};

struct KeyFigures {
  double medianMs = NAN, worstMs = NAN;
  double medianBytes = NAN, worstBytes = NAN;
  int unanswered = 0;
};

struct Figures {
  double startupMs = NAN, startupCpuMs = NAN, cpuPerKeyMs = NAN;
  double startupInstructions = NAN, instructionsPerKey = NAN;  // by callgrind
  KeyFigures typing, scrolling, backspace, tab, backTab;
  double burstBytes = NAN;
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

double CpuMs(const rusage& u) {
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// To the first frame: wall time, and the CPU of a run that only starts and ends.
void Startup(const Target& t, int runs, Figures& f) {
  std::vector<double> times, cpu;
  for (int i = 0; i < runs; ++i) {
    PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
    Burst frame = p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
    if (frame.bytes) times.push_back(Ms(frame.lastByte - p.Started()));
    cpu.push_back(CpuMs(p.End(t.exitKeys, kExitGraceMs)));
  }
  f.startupMs = Median(times);
  f.startupCpuMs = Median(cpu);
}

KeyFigures Keystrokes(PtyProgram& p, const std::string& key, int count) {
  std::vector<double> times, bytes;
  KeyFigures f;
  for (int i = 0; i < count; ++i) {
    auto sent = Clock::now();
    p.Write(key.empty() ? std::string(1, static_cast<char>('a' + i % 26)) : key);
    Burst response = p.ReadUntilQuiet(kKeyQuietMs, kKeyTimeoutMs);
    bytes.push_back(static_cast<double>(response.bytes));
    if (response.bytes) times.push_back(Ms(response.lastByte - sent));
    else ++f.unanswered;
  }
  f.medianMs = Median(times);
  f.worstMs = times.empty() ? NAN : *std::max_element(times.begin(), times.end());
  f.medianBytes = Median(bytes);
  f.worstBytes = *std::max_element(bytes.begin(), bytes.end());
  return f;
}

// A letter and a Backspace, over and over, each answered before the next:
// the CPU of such a run less that of a run that only starts and ends, per key.
double CpuPerKeyMs(const Target& t, double startupCpuMs) {
  PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
  for (int i = 0; i < kCpuKeys; ++i) {
    p.Write(i % 2 ? "\x7f" : "k");
    p.ReadUntilQuiet(kCpuQuietMs, kKeyTimeoutMs);
  }
  return (CpuMs(p.End(t.exitKeys, kExitGraceMs)) - startupCpuMs) / kCpuKeys;
}

// The instructions a run executes, as valgrind's callgrind counts them:
// the same from run to run, whatever else the machine does. After the first
// frame, `keys` keys as for CpuPerKeyMs; NAN without valgrind.
double Instructions(const Target& t, int keys) {
  std::string out = std::filesystem::temp_directory_path() / ("orvalent-bench-" + std::to_string(getpid()));
  std::vector<std::string> argv = {"valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=" + out};
  argv.insert(argv.end(), t.argv.begin(), t.argv.end());
  {
    PtyProgram p(argv, TerminalEnvironment(), kCols, kRows);
    p.ReadUntilQuiet(kValgrindFrameQuietMs, kValgrindTimeoutMs);
    for (int i = 0; i < keys; ++i) {
      p.Write(i % 2 ? "\x7f" : "k");
      p.ReadUntilQuiet(kValgrindQuietMs, kValgrindTimeoutMs);
    }
    p.End(t.exitKeys, kValgrindTimeoutMs);
  }
  std::ifstream in(out);
  std::string line;
  double total = NAN;
  while (std::getline(in, line))
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) total = std::atof(line.c_str() + line.find(':') + 1);
  std::remove(out.c_str());
  return total;
}

void CountInstructions(const Target& t, Figures& f) {
  if (!InPath("valgrind")) return;
  f.startupInstructions = Instructions(t, 0);
  f.instructionsPerKey = (Instructions(t, kCountedKeys) - f.startupInstructions) / kCountedKeys;
}

// The machine's speed drifts: runs of the two programs take turns, and each
// figure is the median of its runs.
void CpuPerKey(const Target& ours, Figures& mine, const Target* ref, Figures* theirs) {
  std::vector<double> a, b;
  for (int run = 0; run < kCpuRuns; ++run) {
    a.push_back(CpuPerKeyMs(ours, mine.startupCpuMs));
    if (ref) b.push_back(CpuPerKeyMs(*ref, theirs->startupCpuMs));
  }
  mine.cpuPerKeyMs = Median(a);
  if (ref) theirs->cpuPerKeyMs = Median(b);
}

// Typing comes first, while the first text box still has the focus: in
// dialog a letter on a button is that button's hot key.
Figures Measure(const Target& t, int runs) {
  Figures f;
  Startup(t, runs, f);
  PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
  // The panel's first box shows 16 cells: letters after the 15th scroll it.
  f.typing = Keystrokes(p, "", kRoom);
  f.scrolling = Keystrokes(p, "", kKeystrokes - kRoom);
  f.backspace = Keystrokes(p, "\x7f", kKeystrokes / 2);
  f.tab = Keystrokes(p, t.tabKey, kKeystrokes);
  f.backTab = Keystrokes(p, t.backTabKey, kKeystrokes);
  std::string burst;
  for (int i = 0; i < kBurst; ++i) burst += t.burstKey;
  p.Write(burst);
  f.burstBytes = static_cast<double>(p.ReadUntilQuiet(kKeyQuietMs, kKeyTimeoutMs).bytes);
  f.maxRssKb = p.End(t.exitKeys, kExitGraceMs).ru_maxrss;
  return f;
}

void Row(const char* what, double ours, std::optional<double> reference, const char* unit) {
  std::printf("%-38s %12.2f", what, ours);
  if (reference) std::printf(" %12.2f %9.2f", *reference, ours / *reference);
  std::printf("  %s\n", unit);
}

int Unanswered(const Figures& f) {
  return f.typing.unanswered + f.scrolling.unanswered + f.backspace.unanswered + f.tab.unanswered +
         f.backTab.unanswered;
}

void Report(const Figures& ours, const std::optional<Figures>& ref, int runs) {
  auto r = [&](auto field) { return ref ? std::optional<double>(field(*ref)) : std::nullopt; };
  std::printf("%-38s %12s %12s %9s\n", "", "ours", "dialog", "ours/ref");
  Row(("first frame, median of " + std::to_string(runs)).c_str(), ours.startupMs,
      r([](const Figures& f) { return f.startupMs; }), "ms");
  Row("start-up CPU, median", ours.startupCpuMs, r([](const Figures& f) { return f.startupCpuMs; }), "ms");
  Row("CPU per key", ours.cpuPerKeyMs, r([](const Figures& f) { return f.cpuPerKeyMs; }), "ms");
  Row("start-up instructions (callgrind)", ours.startupInstructions / 1e6,
      r([](const Figures& f) { return f.startupInstructions / 1e6; }), "million");
  Row("instructions per key (callgrind)", ours.instructionsPerKey / 1e3,
      r([](const Figures& f) { return f.instructionsPerKey / 1e3; }), "thousand");
  struct Series { const char* name; KeyFigures Figures::*keys; };
  for (Series s : {Series{"letter", &Figures::typing}, Series{"letter, box full", &Figures::scrolling},
                   Series{"Backspace", &Figures::backspace},
                   Series{"Tab", &Figures::tab}, Series{"Shift+Tab", &Figures::backTab}}) {
    auto key = [&](double KeyFigures::*field) {
      return [=](const Figures& f) { return f.*(s.keys).*field; };
    };
    std::string name = s.name;
    Row((name + " response, median").c_str(), (ours.*s.keys).medianMs, r(key(&KeyFigures::medianMs)), "ms");
    Row((name + " response, worst").c_str(), (ours.*s.keys).worstMs, r(key(&KeyFigures::worstMs)), "ms");
    Row((name + " bytes, median").c_str(), (ours.*s.keys).medianBytes, r(key(&KeyFigures::medianBytes)), "bytes");
    Row((name + " bytes, worst").c_str(), (ours.*s.keys).worstBytes, r(key(&KeyFigures::worstBytes)), "bytes");
  }
  Row(("Tab x" + std::to_string(kBurst) + " in one write (dialog Down)").c_str(), ours.burstBytes,
      r([](const Figures& f) { return f.burstBytes; }), "bytes");
  std::printf("%-38s %12.2f  (2 x the worst single Tab)\n", "  bound for it", 2 * ours.tab.worstBytes);
  Row("peak memory (ru_maxrss)", static_cast<double>(ours.maxRssKb),
      r([](const Figures& f) { return static_cast<double>(f.maxRssKb); }), "KiB");
  std::printf("keys with no answer within %d ms: ours %d", kKeyTimeoutMs,
              Unanswered(ours));
  if (ref) std::printf("; dialog %d", Unanswered(*ref));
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
  Target ours{{}, "\t", "\x1b[Z", "\t", ""};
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
  Target dialog{{"dialog", "--inputbox", "Name:", "8", "40"}, "\t", "\x1b[Z", "\x1b[B", "\x1b"};
  if (InPath("dialog")) reference = Measure(dialog, runs);
  else std::printf("dialog not found (Debian package dialog): no reference figures\n");
  CpuPerKey(ours, mine, reference ? &dialog : nullptr, reference ? &*reference : nullptr);
  CountInstructions(ours, mine);
  if (reference) CountInstructions(dialog, *reference);
  Report(mine, reference, runs);
  return 0;
}
