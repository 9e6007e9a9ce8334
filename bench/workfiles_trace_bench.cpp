// The work files form on a directory of 100,000 files next to `ls -l` of it,
// a keystroke in that list next to one in a list of 10 files, and the panel's
// own cost of one trace run next to starting the same argv directly. The
// panel runs in an 80x25 pseudo-terminal; a response lasts from the write of
// the key to the last byte of the frame it draws.
//
//   orvalent_workfiles_bench [--runs N] [--files N] build/orvalent
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCols = 80, kRows = 25;
constexpr int kFrameQuietMs = 150, kKeyQuietMs = 60, kTimeoutMs = 10000;
const std::string kTab = "\t", kBackTab = "\x1b[Z", kEnter = "\r", kDown = "\x1bOB",
                  kUp = "\x1bOA";

std::string Repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}
// From the panel's first control: the work file's Browse, and TRACE.
const std::string kToBrowse = Repeat(kTab, 3) + kEnter;
const std::string kToTrace = Repeat(kTab, 20);
// On the work files form, from the file list: Return to Control.
const std::string kReturn = Repeat(kTab, 2) + kEnter;

// A directory of n empty files, and one to start the panel in whose
// POVRAY.DEF names it as the image directory.
std::string MakeImages(const fs::path& root, const std::string& name, int n) {
  fs::path images = root / name, run = root / ("run-" + name);
  fs::create_directories(images);
  fs::create_directories(run);
  for (int i = 0; i < n; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "f%06d.pov", i);
    int fd = open((images / file).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
  std::ofstream(run / "POVRAY.DEF") << "+l\r\n+l" << images.string() << " \r\n";
  return run.string();
}

double Respond(PtyProgram& p, const std::string& keys, int quietMs) {
  auto sent = Clock::now();
  p.Write(keys);
  Burst b = p.ReadUntilQuiet(quietMs, kTimeoutMs);
  return b.bytes ? Ms(b.lastByte - sent) : NAN;
}

struct Panel {
  Panel(const std::string& binary, const std::string& dir, const std::vector<std::string>& env)
      : previous(fs::current_path()) {
    fs::current_path(dir);
    program = std::make_unique<PtyProgram>(std::vector<std::string>{binary}, env, kCols, kRows);
    program->ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  }
  ~Panel() {
    program->End("", 1000);
    fs::current_path(previous);
  }
  fs::path previous;
  std::unique_ptr<PtyProgram> program;
};

// Browse and back, n times: the form's load to its drawn frame.
std::vector<double> BrowseTimes(PtyProgram& p, int n) {
  std::vector<double> times;
  for (int i = 0; i < n; ++i) {
    times.push_back(Respond(p, kToBrowse, kFrameQuietMs));
    Respond(p, kReturn, kFrameQuietMs);
  }
  return times;
}

// Down and Up in turn in the file list, n keys, once the first file is marked.
double KeyMedian(PtyProgram& p, int n) {
  Respond(p, kToBrowse, kFrameQuietMs);
  Respond(p, kDown, kKeyQuietMs);
  std::vector<double> times;
  for (int i = 0; i < n; ++i) times.push_back(Respond(p, i % 2 ? kUp : kDown, kKeyQuietMs));
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15, files = 100000;
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--files")) files = std::max(1, std::atoi(argv[i + 1]));
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: orvalent_workfiles_bench [--runs N] [--files N] PROGRAM\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::string binary = fs::absolute(argv[i]).string();
  fs::path root = fs::temp_directory_path() / ("orvalent-bench-" + std::to_string(getpid()));
  std::string bigRun = MakeImages(root, "big", files);
  std::string smallRun = MakeImages(root, "small", 10);
  // A tracer that does nothing, first on PATH.
  fs::create_directories(root / "bin");
  fs::create_symlink("/bin/true", root / "bin" / "povray");
  std::vector<std::string> env;
  for (const std::string& var : TerminalEnvironment())
    env.push_back(var.rfind("PATH=", 0) ? var : "PATH=" + (root / "bin").string() + ":" + var.substr(5));

  std::printf("%dx%d pty, TERM=xterm-256color, medians of %d runs; %d files\n", kCols, kRows, runs, files);
  {
    Panel big(binary, bigRun, env);
    double browse = Median(BrowseTimes(*big.program, runs));
    std::vector<double> ls;
    for (int k = 0; k < runs; ++k) ls.push_back(RunQuietlyMs({"ls", "-l", (root / "big").string()}));
    RatioRow("work files form loaded and drawn", browse, Median(ls), "ls -l >/dev/null");
  }
  double bigKey, smallKey;
  {
    Panel big(binary, bigRun, env);
    bigKey = KeyMedian(*big.program, 40);
  }
  {
    Panel small(binary, smallRun, env);
    smallKey = KeyMedian(*small.program, 40);
  }
  RatioRow("Down/Up in a list of that many files", bigKey, smallKey, "Down/Up in 10 files");
  {
    Panel small(binary, smallRun, env);
    PtyProgram& p = *small.program;
    // One work file: browse, mark the first file, Add, Return to Control.
    Respond(p, kToBrowse, kFrameQuietMs);
    Respond(p, kDown + Repeat(kTab, 5) + kEnter, kFrameQuietMs);
    Respond(p, Repeat(kBackTab, 3) + kEnter, kFrameQuietMs);
    Respond(p, kToTrace, kFrameQuietMs);
    std::vector<double> panel, direct;
    for (int k = 0; k < runs; ++k) panel.push_back(Respond(p, kEnter, kKeyQuietMs));
    const std::vector<std::string> tracer = {(root / "bin" / "povray").string(), "-i\"f000000.pov\"",
                                             "-o\"f000000\"", "-dCC", "+fC", "Click", "Arrow", "+q0",
                                             "+a00.0", "+L\"" + (root / "small").string() + "\""};
    for (int k = 0; k < runs; ++k) direct.push_back(RunQuietlyMs(tracer));
    double ours = Median(panel), ref = Median(direct);
    RatioRow("TRACE: key to redrawn panel, one run", ours, ref, "same argv directly");
    std::printf("%-44s %9.2f ms\n", "panel's own cost of one run", ours - ref);
  }
  fs::remove_all(root);
  return 0;
}
