// The library paths form's two targets, in an 80x25 pseudo-terminal:
//
// - opening a directory of 10,000 subdirectories in the directory list, from
//   the Enter key to the last byte of the frame that shows it, next to
//   `ls -l` on the same directory;
// - a return to the panel (Dirpath unloaded, the panel loaded with POVRAY.DEF
//   and ORVALENT.CFG read, its first frame), next to the panel's plain
//   start-up frame in the same directory.
//
//   orvalent_paths_bench [--runs N] PROGRAM
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

constexpr int kCols = 80, kRows = 25;
constexpr int kFrameQuietMs = 150, kKeyQuietMs = 60, kTimeoutMs = 5000, kExitGraceMs = 2000;
constexpr int kSubdirectories = 10000;
// Keys as an xterm in keypad mode sends them.
const char kDown[] = "\x1bOB", kUp[] = "\x1bOA";
// From the panel's first focus to "Browse" under the library paths.
const char kToBrowse[] = "\t\t\t\t\r";

std::string MakeWorkDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvalent-bench-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return buf.data();
}

// Time to the last byte of the answer to a key; a key with no answer is not counted.
void Answer(PtyProgram& p, const std::string& key, std::vector<double>& times) {
  auto sent = Clock::now();
  p.Write(key);
  Burst b = p.ReadUntilQuiet(kKeyQuietMs, kTimeoutMs);
  if (b.bytes) times.push_back(Ms(b.lastByte - sent));
}

void Settle(PtyProgram& p, const std::string& keys) {
  p.Write(keys);
  p.ReadUntilQuiet(kKeyQuietMs, kTimeoutMs);
}

double OpenBigDirectory(const std::string& program, int runs) {
  PtyProgram p({program}, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  Settle(p, kToBrowse);
  Settle(p, kDown);  // marks "big", the only subdirectory
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Answer(p, "\r", times);
    Settle(p, kUp);  // the directory above, and back to it
    Settle(p, "\r");
    Settle(p, kDown);
  }
  p.End("", kExitGraceMs);
  return Median(times);
}

double LsInPty(int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    PtyProgram p({"ls", "-l", "big"}, TerminalEnvironment(), kCols, kRows);
    Burst all = p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
    if (all.bytes) times.push_back(Ms(all.lastByte - p.Started()));
    p.End("", kExitGraceMs);
  }
  return Median(times);
}

double LsToNull(int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(RunQuietlyMs({"ls", "-l", "big"}));
  return Median(times);
}

double StartupFrame(const std::string& program, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    PtyProgram p({program}, TerminalEnvironment(), kCols, kRows);
    Burst frame = p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
    if (frame.bytes) times.push_back(Ms(frame.lastByte - p.Started()));
    p.End("", kExitGraceMs);
  }
  return Median(times);
}

double ReturnToPanel(const std::string& program, int runs) {
  PtyProgram p({program}, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Settle(p, kToBrowse);
    Settle(p, "\t");  // "Return to Control"
    Answer(p, "\r", times);
  }
  p.End("", kExitGraceMs);
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string program;
  if (int status = ReadRunsAndProgram(argc, argv, "orvalent_paths_bench", runs, program))
    return status;

  std::string work = MakeWorkDir();
  std::string big = work + "/open/big";
  std::filesystem::create_directories(big);
  for (int k = 0; k < kSubdirectories; ++k) mkdir((big + "/dir" + std::to_string(k)).c_str(), 0755);
  std::string back = work + "/return";
  std::filesystem::create_directories(back);
  std::ofstream(back + "/POVRAY.DEF", std::ios::binary) << "+l/usr/share/povray/include \r\n+l/tmp \r\n";
  std::ofstream(back + "/ORVALENT.CFG", std::ios::binary) << "1,1,2,0,1,0,1,0,0,1,9,3\r\n";

  std::printf("%dx%d pty, TERM=xterm-256color; a frame ends after %d ms of quiet (%d ms after a "
              "key); medians of %d\n",
              kCols, kRows, kFrameQuietMs, kKeyQuietMs, runs);
  if (chdir((work + "/open").c_str()) != 0) return 1;
  double open = OpenBigDirectory(program, runs);
  RatioRow("open 10,000 subdirectories, Enter to frame", open, LsInPty(runs), "ls -l, in the pty");
  RatioRow("", open, LsToNull(runs), "ls -l > /dev/null");
  if (chdir(back.c_str()) != 0) return 1;
  RatioRow("return to the panel, Enter to frame", ReturnToPanel(program, runs),
      StartupFrame(program, runs), "start-up, fork to frame");
  std::filesystem::remove_all(work);
  return 0;
}
