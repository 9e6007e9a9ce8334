// Start-up, keystrokes, memory and system calls of a full-screen program next
// to Debian's dialog and whiptail, and PgDn in its Last run view next to
// `less` on the same log, each in an 80x25 pseudo-terminal, in one run.
//
//   orvalent_bench [--runs N] [--tab-key KEYS] [--exit-keys KEYS] PROGRAM [ARGS...]
//
// KEYS take C escapes: \e \t \r \n \xHH. Without --exit-keys the program is
// ended with SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCols = 80, kRows = 25;
constexpr int kFrameQuietMs = 150, kKeyQuietMs = 60;
constexpr int kFrameTimeoutMs = 5000, kKeyTimeoutMs = 1000, kExitGraceMs = 2000;
constexpr int kKeystrokes = 40, kBurst = 50, kRoom = 15;
constexpr int kCpuKeys = 400, kCpuRuns = 5, kCpuQuietMs = 10;
constexpr int kValgrindFrameQuietMs = 1000, kValgrindQuietMs = 100, kValgrindTimeoutMs = 20000;
constexpr int kCountedKeys = 100;
constexpr int kPages = 200, kPageRuns = 5, kShows = 10;

const std::string kF2 = "\x1bOQ", kF3 = "\x1bOR", kCtrlHome = "\x1b[1;5H", kPgDn = "\x1b[6~";

struct Target {
  std::string name;
  std::vector<std::string> argv;
  std::string tabKey, backTabKey, burstKey;
  std::string exitKeys;
  // Typed after the first frame, key by key, each answered: what brings
  // up the view measured. Then the key that is counted, over and over;
  // empty, a letter and a Backspace by turns.
  std::string open, key;
};

struct KeyFigures {
  double medianMs = NAN, worstMs = NAN;
  double medianBytes = NAN, worstBytes = NAN;
  int unanswered = 0;
};

struct Figures {
  std::vector<double> startupMsRuns, startupCpuRuns, cpuPerKeyRuns;
  double startupInstructions = NAN, instructionsPerKey = NAN;  // by callgrind
  double syscallsPerKey = NAN;
  std::map<std::string, double> syscallsPerKeyByName;
  double relocations = NAN, loaderCycles = NAN, totalCycles = NAN;  // the dynamic loader's
  int mappedLibraries = 0;
  long rssFileKb = 0, rssAnonKb = 0;  // at the first frame
  KeyFigures typing, scrolling, backspace, tab, backTab;
  double burstBytes = NAN;
  long maxRssKb = 0;
  double StartupMs() const { return Median(startupMsRuns); }
  double StartupCpuMs() const { return Median(startupCpuRuns); }
  double CpuPerKeyMs() const { return Median(cpuPerKeyRuns); }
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

std::string ScratchFile(const std::string& what) {
  return fs::temp_directory_path() / ("orvalent-bench-" + what + "-" + std::to_string(getpid()));
}

std::vector<std::string> Prefixed(std::vector<std::string> prefix, const std::vector<std::string>& argv) {
  prefix.insert(prefix.end(), argv.begin(), argv.end());
  return prefix;
}

// To the first frame: wall time, and the CPU of a run that only starts and ends.
void StartupRun(const Target& t, Figures& f) {
  PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
  Burst frame = p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
  if (frame.bytes) f.startupMsRuns.push_back(Ms(frame.lastByte - p.Started()));
  f.startupCpuRuns.push_back(CpuMs(p.End(t.exitKeys, kExitGraceMs)));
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

// The first frame, then the keys that open the view, one at a time.
void Open(PtyProgram& p, const Target& t, int quietMs, int timeoutMs) {
  p.ReadUntilQuiet(quietMs, timeoutMs);
  for (size_t at = 0; at < t.open.size();) {
    size_t next = t.open.find('\x1b', at + 1);
    if (next == std::string::npos) next = t.open.size();
    p.Write(t.open.substr(at, next - at));
    p.ReadUntilQuiet(quietMs, timeoutMs);
    at = next;
  }
}

// The counted key, each answered before the next.
void TypeKeys(PtyProgram& p, const Target& t, int keys, int quietMs, int timeoutMs) {
  for (int i = 0; i < keys; ++i) {
    p.Write(!t.key.empty() ? t.key : i % 2 ? "\x7f" : "k");
    p.ReadUntilQuiet(quietMs, timeoutMs);
  }
}

// The CPU of a run that opens the view and types `keys` keys.
double CpuOfKeysMs(const Target& t, int keys) {
  PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
  Open(p, t, kFrameQuietMs, kFrameTimeoutMs);
  TypeKeys(p, t, keys, kCpuQuietMs, kKeyTimeoutMs);
  return CpuMs(p.End(t.exitKeys, kExitGraceMs));
}

// The CPU of a run of keys less that of a run that only starts and ends,
// per key.
double CpuPerKeyMs(const Target& t, double startupCpuMs) {
  return (CpuOfKeysMs(t, kCpuKeys) - startupCpuMs) / kCpuKeys;
}

// The program that a tool such as strace started as its child, or 0.
pid_t ChildOf(pid_t tool) {
  std::string id = std::to_string(tool);
  std::ifstream children("/proc/" + id + "/task/" + id + "/children");
  long child = 0;
  children >> child;
  return static_cast<pid_t>(child);
}

// Runs t under a tool that writes its figures to a file when the program
// ends; `keys` keys as for CpuPerKeyMs after the first frame. A program
// without exit keys gets its SIGTERM itself, as without the tool: strace
// ended by one would end it before writing its sums.
void RunUnder(const std::vector<std::string>& tool, const Target& t, int keys) {
  PtyProgram p(Prefixed(tool, t.argv), TerminalEnvironment(), kCols, kRows);
  Open(p, t, kValgrindFrameQuietMs, kValgrindTimeoutMs);
  TypeKeys(p, t, keys, kValgrindQuietMs, kValgrindTimeoutMs);
  if (t.exitKeys.empty()) {
    if (pid_t program = ChildOf(p.Pid()); program > 0 && kill(program, SIGTERM) == 0 && p.Ended(kValgrindTimeoutMs))
      return;
  }
  p.End(t.exitKeys, kValgrindTimeoutMs);
}

// The instructions a run executes, as valgrind's callgrind counts them:
// the same from run to run, whatever else the machine does.
double Instructions(const Target& t, int keys) {
  std::string out = ScratchFile("callgrind");
  RunUnder({"valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=" + out}, t, keys);
  std::ifstream in(out);
  std::string line;
  double total = NAN;
  while (std::getline(in, line))
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
      total = std::atof(line.c_str() + line.find(':') + 1);
  std::remove(out.c_str());
  return total;
}

void CountInstructions(const Target& t, Figures& f) {
  if (!InPath("valgrind")) return;
  f.startupInstructions = Instructions(t, 0);
  f.instructionsPerKey = (Instructions(t, kCountedKeys) - f.startupInstructions) / kCountedKeys;
}

// The system calls of a run, by name, as `strace -c` sums them, of the
// program and any child it starts.
std::map<std::string, double> SystemCalls(const Target& t, int keys) {
  std::string out = ScratchFile("strace");
  RunUnder({"strace", "-f", "-c", "-o", out}, t, keys);
  std::map<std::string, double> calls;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // "% time  seconds  usecs/call  calls  [errors]  syscall"
    if (w.size() < 5 || !std::isdigit(static_cast<unsigned char>(w[0][0])) || w.back() == "total") continue;
    calls[w.back()] = std::atof(w[3].c_str());
  }
  std::remove(out.c_str());
  return calls;
}

void CountSystemCalls(const Target& t, Figures& f) {
  if (!InPath("strace")) return;
  auto started = SystemCalls(t, 0), typed = SystemCalls(t, kCountedKeys);
  f.syscallsPerKey = 0;
  for (const auto& [name, count] : typed) {
    double perKey = (count - (started.count(name) ? started[name] : 0)) / kCountedKeys;
    if (std::fabs(perKey) >= 0.05) f.syscallsPerKeyByName[name] = perKey;
    f.syscallsPerKey += perKey;
  }
}

// The dynamic loader's share of start-up, as glibc's LD_DEBUG=statistics
// reports it.
void LoaderStatistics(const Target& t, Figures& f) {
  std::string out = ScratchFile("ld");
  std::vector<std::string> env = TerminalEnvironment();
  env.push_back("LD_DEBUG=statistics");
  env.push_back("LD_DEBUG_OUTPUT=" + out);
  {
    PtyProgram p(t.argv, env, kCols, kRows);
    p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
    p.End(t.exitKeys, kExitGraceMs);
  }
  for (const auto& entry : fs::directory_iterator(fs::path(out).parent_path())) {
    std::string name = entry.path().string();
    if (name.rfind(out + ".", 0) != 0) continue;
    std::ifstream in(name);
    std::string line;
    auto number = [&](const char* after) -> double {
      size_t at = line.find(after);
      if (at == std::string::npos) return NAN;
      std::string digits;
      for (char c : line.substr(at + std::strlen(after)))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        else if (!digits.empty() && c != ',') break;
      return std::atof(digits.c_str());
    };
    while (std::getline(in, line)) {
      if (line.find("total startup time in dynamic loader:") != std::string::npos)
        f.loaderCycles = number("dynamic loader:");
      else if (line.find("number of relocations:") != std::string::npos && std::isnan(f.relocations))
        f.relocations = number("relocations:");
    }
    fs::remove(entry.path());
  }
}

// What the first frame has mapped: its shared libraries, and its resident
// pages backed by files (the program and its libraries) and anonymous ones.
void MappedAtFirstFrame(const Target& t, Figures& f) {
  PtyProgram p(t.argv, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
  std::string proc = "/proc/" + std::to_string(p.Pid());
  std::ifstream maps(proc + "/maps");
  std::string line;
  std::vector<std::string> libraries;
  while (std::getline(maps, line)) {
    size_t at = line.find(".so");
    if (at == std::string::npos) continue;
    std::string file = line.substr(line.find('/'));
    if (std::find(libraries.begin(), libraries.end(), file) == libraries.end()) libraries.push_back(file);
  }
  f.mappedLibraries = static_cast<int>(libraries.size());
  std::ifstream rollup(proc + "/smaps_rollup");
  long rss = 0, anon = 0;
  while (std::getline(rollup, line)) {
    if (line.rfind("Rss:", 0) == 0) rss = std::atol(line.c_str() + 4);
    if (line.rfind("Anonymous:", 0) == 0) anon = std::atol(line.c_str() + 10);
  }
  f.rssFileKb = rss - anon;
  f.rssAnonKb = anon;
  p.End(t.exitKeys, kExitGraceMs);
}

// Typing comes first, while the first text box still has the focus: in
// dialog a letter on a button is that button's hot key.
void Responses(const Target& t, Figures& f) {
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
}

// A log of povray's kind: its banner and options, then a progress line a
// row, many pages of it.
std::string BenchLog() {
  std::string log =
      "Persistence of Vision(tm) Ray Tracer Version 3.7.0\r\n"
      "Parsing Options\r\n  Input file: BENCH.POV (compatible to version 3.7)\r\n";
  for (int k = 0; log.size() < 1u << 20; ++k)
    log += "Rendered " + std::to_string(k * 320) + " of 307200 pixels (" + std::to_string(k % 100) +
           "%), line " + std::to_string(k) + " of 960\r\n";
  return log;
}

struct PageFigures {
  std::vector<double> ours, less;  // CPU per PgDn, ms, a round each
  double oursInstructions = NAN, lessInstructions = NAN;  // per PgDn, by callgrind
};

// PgDn in the Last run view (F2, then Ctrl+Home to the log's top) against
// `less` on the same file, in interleaved rounds: the CPU of a run with
// kPages PgDns less that of a run that only opens the view, per PgDn; and
// the same in instructions.
std::optional<PageFigures> PgDnAgainstLess(const Target& panel, const std::string& dir) {
  if (!InPath("less")) return std::nullopt;
  std::string log = dir + "/ORVALENT.LOG";
  std::ofstream(log, std::ios::binary) << BenchLog();
  Target ours = panel, less{"less", {"less", log}, "", "", "", "q", "", kPgDn};
  ours.open = kF2 + kCtrlHome;
  ours.key = kPgDn;
  PageFigures f;
  auto perPage = [](const Target& t) { return (CpuOfKeysMs(t, kPages) - CpuOfKeysMs(t, 0)) / kPages; };
  for (int round = 0; round < kPageRuns; ++round) {
    f.ours.push_back(perPage(ours));
    f.less.push_back(perPage(less));
  }
  if (InPath("valgrind")) {
    f.oursInstructions = (Instructions(ours, kCountedKeys) - Instructions(ours, 0)) / kCountedKeys;
    f.lessInstructions = (Instructions(less, kCountedKeys) - Instructions(less, 0)) / kCountedKeys;
  }
  fs::remove(log);
  return f;
}

struct PreviewFigures {
  std::vector<double> wallMs;  // from F3 to the last byte of the picture
  double cpuMs = NAN;          // per F3 and back, the preview program's included
};

// F3 on the image of the last batch that ORVALENT.LOG names, a 320x200 PPM,
// then a key back to the panel, kShows times in one run: what a preview
// costs, with its decoding and cell-making wherever they run.
PreviewFigures Preview(const Target& panel, const std::string& dir) {
  std::string ppm = "P6\n320 200\n255\n";
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ppm += {static_cast<char>(x * 255 / 319), static_cast<char>(y), '\x80'};
  std::ofstream(dir + "/bench.ppm", std::ios::binary) << ppm;
  std::ofstream(dir + "/ORVALENT.LOG", std::ios::binary)
      << "Run 1 of 1\r\nOutput:\r\nEnded: exit status 0, after 1.00 s\r\nImage: bench.ppm\r\n\r\n";
  PreviewFigures f;
  auto run = [&](int shows) {
    PtyProgram p(panel.argv, TerminalEnvironment(), kCols, kRows);
    p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
    for (int i = 0; i < shows; ++i) {
      auto sent = Clock::now();
      p.Write(kF3);
      Burst picture = p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
      if (picture.bytes) f.wallMs.push_back(Ms(picture.lastByte - sent));
      p.Write("q");
      p.ReadUntilQuiet(kFrameQuietMs, kFrameTimeoutMs);
    }
    return CpuMs(p.End(panel.exitKeys, kExitGraceMs));
  };
  std::vector<double> cpu;
  for (int round = 0; round < kPageRuns; ++round) cpu.push_back((run(kShows) - run(0)) / kShows);
  f.cpuMs = Median(cpu);
  fs::remove(dir + "/bench.ppm");
  fs::remove(dir + "/ORVALENT.LOG");
  return f;
}

// A column for each program, ours first, then the ratio of ours to each
// reference and the target where the issue sets one.
struct Table {
  std::vector<const Target*> targets;
  void Head() const {
    std::printf("%-40s", "");
    for (const Target* t : targets) std::printf(" %11s", t->name.c_str());
    for (size_t i = 1; i < targets.size(); ++i) std::printf(" %11s", ("/" + targets[i]->name).c_str());
    std::printf("\n");
  }
  void Row(const std::string& what, const std::vector<double>& values, const char* unit,
           const char* target = "") const {
    std::printf("%-40s", what.c_str());
    for (double v : values) std::printf(" %11.2f", v);
    for (size_t i = 1; i < values.size(); ++i) std::printf(" %11.2f", values[0] / values[i]);
    std::printf("  %s%s\n", unit, target);
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: orvalent_bench [--runs N] [--tab-key KEYS] [--exit-keys KEYS] PROGRAM [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  Target ours{"ours", {}, "\t", "\x1b[Z", "\t", "", "", ""};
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
  if (ours.argv[0].find('/') != std::string::npos) ours.argv[0] = fs::absolute(ours.argv[0]).string();
  // Every program starts in the same fresh directory, the panel with no
  // settings file of a previous run.
  std::string dir = ScratchFile("dir");
  fs::create_directory(dir);
  fs::current_path(dir);

  std::vector<Target> candidates = {
      {"dialog", {"dialog", "--inputbox", "Name:", "8", "40"}, "\t", "\x1b[Z", "\x1b[B", "\x1b", "", ""},
      {"whiptail", {"whiptail", "--inputbox", "Name:", "8", "40"}, "\t", "\x1b[Z", "\t", "\x1b", "", ""}};
  std::vector<const Target*> targets = {&ours};
  for (const Target& c : candidates)
    if (InPath(c.argv[0])) targets.push_back(&c);
    else std::printf("%s not found (Debian package %s): no figures of it\n", c.name.c_str(), c.name.c_str());
  std::vector<Figures> figures(targets.size());

  std::printf("%dx%d pty, TERM=xterm-256color; quiet after %d ms (frame), %d ms (key); rounds interleaved\n",
              kCols, kRows, kFrameQuietMs, kKeyQuietMs);
  // The machine's speed drifts: runs of the programs take turns, and each
  // figure is the median of its runs.
  for (int run = 0; run < runs; ++run)
    for (size_t t = 0; t < targets.size(); ++t) StartupRun(*targets[t], figures[t]);
  for (int run = 0; run < kCpuRuns; ++run)
    for (size_t t = 0; t < targets.size(); ++t)
      figures[t].cpuPerKeyRuns.push_back(CpuPerKeyMs(*targets[t], figures[t].StartupCpuMs()));
  for (size_t t = 0; t < targets.size(); ++t) {
    Responses(*targets[t], figures[t]);
    MappedAtFirstFrame(*targets[t], figures[t]);
    LoaderStatistics(*targets[t], figures[t]);
    CountSystemCalls(*targets[t], figures[t]);
    CountInstructions(*targets[t], figures[t]);
  }
  std::optional<PageFigures> pages = PgDnAgainstLess(ours, dir);
  PreviewFigures preview = Preview(ours, dir);

  Table table{targets};
  auto row = [&](const std::string& what, std::function<double(const Figures&)> of, const char* unit,
                 const char* target = "") {
    std::vector<double> values;
    for (const Figures& f : figures) values.push_back(of(f));
    table.Row(what, values, unit, target);
  };
  table.Head();
  row("first frame, median of " + std::to_string(runs), [](const Figures& f) { return f.StartupMs(); }, "ms");
  row("start-up CPU, median of " + std::to_string(runs), [](const Figures& f) { return f.StartupCpuMs(); }, "ms",
      "  (target: at most 1.0x dialog)");
  row("CPU per key, median of " + std::to_string(kCpuRuns),
      [](const Figures& f) { return f.CpuPerKeyMs() * 1000; }, "us", "  (target: at most 1.0x dialog)");
  row("peak memory (ru_maxrss)", [](const Figures& f) { return f.maxRssKb / 1024.0; }, "MiB",
      "  (target: at most 1.2x dialog)");
  row("syscalls per key (strace -c)", [](const Figures& f) { return f.syscallsPerKey; }, "",
      "  (target: at most dialog's)");
  row("start-up instructions (callgrind)", [](const Figures& f) { return f.startupInstructions / 1e6; }, "million");
  row("instructions per key (callgrind)", [](const Figures& f) { return f.instructionsPerKey / 1e3; }, "thousand");
  row("  dynamic loader: relocations", [](const Figures& f) { return f.relocations; }, "");
  row("  dynamic loader: start-up", [](const Figures& f) { return f.loaderCycles / 1e6; }, "million cycles");
  row("  shared libraries mapped, first frame", [](const Figures& f) { return f.mappedLibraries; }, "");
  row("  resident, file pages, first frame", [](const Figures& f) { return f.rssFileKb / 1024.0; }, "MiB");
  row("  resident, anonymous, first frame", [](const Figures& f) { return f.rssAnonKb / 1024.0; }, "MiB");
  struct Series {
    const char* name;
    KeyFigures Figures::*keys;
  };
  for (Series s : {Series{"letter", &Figures::typing}, Series{"letter, box full", &Figures::scrolling},
                   Series{"Backspace", &Figures::backspace}, Series{"Tab", &Figures::tab},
                   Series{"Shift+Tab", &Figures::backTab}}) {
    std::string name = s.name;
    auto key = [&](double KeyFigures::*field) {
      return [=](const Figures& f) { return f.*(s.keys).*field; };
    };
    row(name + " response, median", key(&KeyFigures::medianMs), "ms");
    row(name + " response, worst", key(&KeyFigures::worstMs), "ms");
    row(name + " bytes, median", key(&KeyFigures::medianBytes), "bytes");
    row(name + " bytes, worst", key(&KeyFigures::worstBytes), "bytes");
  }
  row("Tab x" + std::to_string(kBurst) + " in one write (dialog Down)", [](const Figures& f) { return f.burstBytes; },
      "bytes");
  std::printf("%-40s %11.2f  (2 x the worst single Tab)\n", "  bound for it", 2 * figures[0].tab.worstBytes);
  std::printf("keys with no answer within %d ms:", kKeyTimeoutMs);
  for (size_t t = 0; t < targets.size(); ++t) {
    const Figures& f = figures[t];
    std::printf(" %s %d", targets[t]->name.c_str(),
                f.typing.unanswered + f.scrolling.unanswered + f.backspace.unanswered + f.tab.unanswered +
                    f.backTab.unanswered);
  }
  std::printf("\nsyscalls per key by name (a letter and a Backspace by turns, %d keys):\n", kCountedKeys);
  for (size_t t = 0; t < targets.size(); ++t) {
    std::printf("  %-9s", targets[t]->name.c_str());
    for (const auto& [name, perKey] : figures[t].syscallsPerKeyByName) std::printf(" %s %.2f", name.c_str(), perKey);
    std::printf("\n");
  }
  if (pages) {
    double mine = Median(pages->ours) * 1000, theirs = Median(pages->less) * 1000;
    std::printf("PgDn in the Last run view on a 1 MiB log, CPU per page, median of %d rounds of %d:\n", kPageRuns,
                kPages);
    std::printf("  %-38s %11.2f %11.2f %11.2f  us  (target: at most 1.0x less)\n", "ours, less, ours/less", mine,
                theirs, mine / theirs);
    std::printf("  %-38s %11.2f %11.2f %11.2f  thousand\n", "instructions per PgDn (callgrind)",
                pages->oursInstructions / 1e3, pages->lessInstructions / 1e3,
                pages->oursInstructions / pages->lessInstructions);
  } else {
    std::printf("less not found: no PgDn figures\n");
  }
  std::printf("F3 on a 320x200 image and back, %d times a run, %d runs:\n", kShows, kPageRuns);
  std::printf("  %-38s %11.2f  ms, median\n", "from F3 to the picture's last byte", Median(preview.wallMs));
  std::printf("  %-38s %11.2f  ms, its preview program's included\n", "CPU per F3 and back", preview.cpuMs);
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
