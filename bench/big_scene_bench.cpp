// The editor on a 16 MB scene of LF lines in an 80x25 pseudo-terminal,
// against Debian's nano on the same file: opening it, a letter, Backspace
// and Enter at its start, middle and end, Ctrl+End, PgDn and Find of the
// word at its very end, each from the write to the last byte of the answer;
// and the peak memory of each.
//
//   orvalent_big_scene_bench [--runs N] PROGRAM
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_pty.h"

namespace {

using namespace editor_pty;

constexpr int kCols = 80, kRows = 25;
constexpr int kTimeoutMs = 10000;
constexpr size_t kSceneBytes = size_t{16} << 20;
const char kCtrlHome[] = "\x1b[1;5H", kCtrlEnd[] = "\x1b[1;5F", kPageDown[] = "\x1b[6~", kEnd[] = "\x1b[F";
const char kBackspace[] = "\x7f";

// Where the keys that edit are typed.
enum Place { kTop, kMiddle, kBottom, kPlaces };
const char* const kPlaceNames[kPlaces] = {"start", "middle", "end"};

struct Figures {
  std::vector<double> open, firstEnd, end, pageDown, find;
  std::vector<double> letter[kPlaces], backspace[kPlaces], enter[kPlaces];
  long peakKb = 0;
};

// What differs between the two programs: how each opens the file, finds a
// word and ends without saving.
struct Program {
  const char* name;
  std::vector<std::string> argv;
  std::string findKey, exitKeys;
};

// Lines that differ, so that every PgDn changes the screen; the word Find
// looks for stands only at the very end, and a line of the word that marks
// the middle only there.
std::string Scene() {
  std::string s;
  s.reserve(kSceneBytes + 64);
  for (int k = 0; s.size() < kSceneBytes; ++k) {
    if (s.size() < kSceneBytes / 2 && s.size() + 100 >= kSceneBytes / 2) s += "yak\n";
    s += "  sphere { <0, 1, " + std::to_string(k) + ">, 0.5 texture { pigment { color Red } } }\n";
  }
  return s + "// zebra\n";
}

// Our panel opens the editor through Browse, the work list and Edit (timed
// from the click on Edit); nano opens the file from its command line (timed
// from the fork).
void Run(const Program& prog, bool ours, int runs, Figures& f) {
  PtyProgram p(prog.argv, TerminalEnvironment(), kCols, kRows);
  Burst first = p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  if (ours) {
    Settle(p, Click(15, 22), kTimeoutMs);  // Br
    Settle(p, Click(6, 12), kTimeoutMs);   // the file list's first row
    Settle(p, Click(7, 37), kTimeoutMs);   // Add
    Settle(p, Click(7, 50), kTimeoutMs);   // the work list's entry
    auto sent = Clock::now();
    p.Write(Click(15, 37));                // Edit
    Burst b = p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
    if (b.bytes) f.open.push_back(Ms(b.lastByte - sent));
  } else if (first.bytes) {
    f.open.push_back(Ms(first.lastByte - p.Started()));
  }
  // The first Ctrl+End colours the last lines, which the scanner reaches
  // only through every line before them; after it, their states are kept.
  if (double t = Answer(p, kCtrlEnd, kTimeoutMs); t >= 0) f.firstEnd.push_back(t);
  auto fromTop = [&](const std::string& key, std::vector<double>& into) {
    for (int k = 0; k < runs; ++k) {
      Settle(p, kCtrlHome, kTimeoutMs);
      if (double t = Answer(p, key, kTimeoutMs); t >= 0) into.push_back(t);
    }
  };
  // At each place a letter, Backspace, Enter and Backspace in turn leave
  // the text as it was. The middle is the end of the line "yak" (no blanks
  // begin it, so Enter types no indent in ours either).
  for (int place = 0; place < kPlaces; ++place) {
    if (place == kTop) Settle(p, kCtrlHome, kTimeoutMs);
    if (place == kMiddle) {
      Settle(p, kCtrlHome, kTimeoutMs);
      Settle(p, prog.findKey, kTimeoutMs);
      Settle(p, "yak", kTimeoutMs);
      Settle(p, "\r", kTimeoutMs);
      Settle(p, kEnd, kTimeoutMs);
    }
    if (place == kBottom) Settle(p, kCtrlEnd, kTimeoutMs);
    for (int k = 0; k < runs; ++k) {
      if (double t = Answer(p, "a", kTimeoutMs); t >= 0) f.letter[place].push_back(t);
      if (double t = Answer(p, kBackspace, kTimeoutMs); t >= 0) f.backspace[place].push_back(t);
      if (double t = Answer(p, "\r", kTimeoutMs); t >= 0) f.enter[place].push_back(t);
      Settle(p, kBackspace, kTimeoutMs);
    }
  }
  fromTop(kCtrlEnd, f.end);
  Settle(p, kCtrlHome, kTimeoutMs);
  for (int k = 0; k < runs; ++k)
    if (double t = Answer(p, kPageDown, kTimeoutMs); t >= 0) f.pageDown.push_back(t);
  for (int k = 0; k < runs; ++k) {
    Settle(p, kCtrlHome, kTimeoutMs);
    Settle(p, prog.findKey, kTimeoutMs);
    Settle(p, "zebra", kTimeoutMs);
    if (double t = Answer(p, "\r", kTimeoutMs); t >= 0) f.find.push_back(t);
  }
  f.peakKb = p.End(prog.exitKeys, kExitGraceMs).ru_maxrss;
}


}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string program;
  if (int status = ReadRunsAndProgram(argc, argv, "orvalent_big_scene_bench", runs, program))
    return status;
  std::string work =
      (std::filesystem::temp_directory_path() / ("orvalent-big-scene-bench-" + std::to_string(getpid()))).string();
  std::string scene = Scene();
  std::string dir = SceneDir(work, "BIG", scene);
  if (chdir(dir.c_str()) != 0) return 1;
  std::printf("%dx%d pty, TERM=xterm-256color; a scene of %zu bytes, %zu LF lines; a key's answer ends "
              "after %d ms of quiet; medians of %d\n",
              kCols, kRows, scene.size(), static_cast<size_t>(std::count(scene.begin(), scene.end(), '\n')),
              kKeyQuietMs, runs);
  std::printf("%-34s %12s %12s\n", "", "orvalent", "nano");
  Figures ours, nano;
  Run({"orvalent", {program}, "\x06", ""}, true, runs, ours);
  // -I: no nanorc, so the user's settings play no part; Ctrl+X, then No to saving.
  Run({"nano", {"nano", "-I", dir + "/scenes/BIG.POV"}, "\x17", "\x18n"}, false, runs, nano);
  MedianRow("open the file (drawn)", ours.open, nano.open);
  MedianRow("the first Ctrl+End after opening", ours.firstEnd, nano.firstEnd);
  for (int place = 0; place < kPlaces; ++place) {
    std::string at = std::string(" at the ") + kPlaceNames[place];
    MedianRow(("a letter" + at).c_str(), ours.letter[place], nano.letter[place]);
    MedianRow(("Backspace" + at).c_str(), ours.backspace[place], nano.backspace[place]);
    MedianRow(("Enter" + at).c_str(), ours.enter[place], nano.enter[place]);
  }
  MedianRow("Ctrl+End from the start", ours.end, nano.end);
  MedianRow("PgDn", ours.pageDown, nano.pageDown);
  MedianRow("Find the last word (its Enter)", ours.find, nano.find);
  std::printf("%-34s %9ld kB %9ld kB\n", "peak memory", ours.peakKb, nano.peakKb);
  std::filesystem::remove_all(work);
  return 0;
}
