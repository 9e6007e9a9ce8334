// The scene editor's two targets in an 80x25 pseudo-terminal, a file of
// 31998 characters next to a one-line file:
//
// - Edit: from the click on "Edit" on the work files form to the last byte
//   of the frame that shows the editor;
// - a keystroke in the editor (a letter typed, the caret moved right or
//   down): from the write to the last byte of its answer.
//
//   orvalent_editor_bench [--runs N] PROGRAM
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_pty.h"

namespace {

using namespace editor_pty;

constexpr int kCols = 80, kRows = 25;
constexpr int kTimeoutMs = 1000;
constexpr int kKeystrokes = 40;
const char kRight[] = "\x1bOC", kDown[] = "\x1bOB";




struct Figures {
  std::vector<double> edit, typing, right, down;
};

// The panel, Browse beside the work file, the directory's only file put on
// the work list and chosen there, then Edit.
void EditOnce(const std::string& program, Figures& f, bool keys) {
  PtyProgram p({program}, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  Settle(p, Click(15, 22), kTimeoutMs);  // Br
  Settle(p, Click(6, 12), kTimeoutMs);   // the file list's first row
  Settle(p, Click(7, 37), kTimeoutMs);   // Add
  Settle(p, Click(7, 50), kTimeoutMs);   // the work list's entry
  double edit = Answer(p, Click(15, 37), kTimeoutMs);
  if (edit >= 0) f.edit.push_back(edit);
  if (keys) {
    auto measure = [&](const std::string& key, std::vector<double>& into) {
      for (int k = 0; k < kKeystrokes; ++k) {
        double t = Answer(p, key, kTimeoutMs);
        if (t >= 0) into.push_back(t);
      }
    };
    measure("a", f.typing);
    measure(kRight, f.right);
    measure(kDown, f.down);
  }
  p.End("", kExitGraceMs);
}

Figures Measure(const std::string& program, const std::string& dir, int runs) {
  if (chdir(dir.c_str()) != 0) std::exit(1);
  Figures f;
  for (int i = 0; i < runs; ++i) EditOnce(program, f, i == 0);
  return f;
}

void Row(const char* what, const std::vector<double>& full, const std::vector<double>& line) {
  double a = Median(full), b = Median(line);
  std::printf("%-36s %9.2f ms %9.2f ms   ratio %.2f   (%zu and %zu answers)\n", what, a, b, a / b,
              full.size(), line.size());
}


}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string program;
  if (int status = ReadRunsAndProgram(argc, argv, "orvalent_editor_bench", runs, program))
    return status;
  // Lines that differ, so that a caret moving down through them changes the screen.
  auto line = [](int k) {
    std::string n = std::to_string(10000 + k);
    return "  sphere { <0, 1, " + n + ">, 0.5 texture { pigment { color Red } } }\r\n";
  };
  std::string full;
  for (int k = 0; full.size() + line(k).size() <= 31998; ++k) full += line(k);
  full += std::string(31998 - full.size() - 2, 'x') + "\r\n";

  std::string work = (std::filesystem::temp_directory_path() / ("orvalent-editor-bench-" + std::to_string(getpid()))).string();
  std::string fullDir = SceneDir(work, "FULL", full), lineDir = SceneDir(work, "LINE", line(0));
  std::printf("%dx%d pty, TERM=xterm-256color; a frame ends after %d ms of quiet (%d ms after a "
              "key); Edit: median of %d, keys: median of %d each\n",
              kCols, kRows, kFrameQuietMs, kKeyQuietMs, runs, kKeystrokes);
  std::printf("%-36s %12s %12s\n", "", "31998 chars", "one line");
  Figures a = Measure(program, fullDir, runs), b = Measure(program, lineDir, runs);
  Row("Edit, click to drawn editor", a.edit, b.edit);
  Row("type a letter", a.typing, b.typing);
  Row("Right arrow", a.right, b.right);
  Row("Down arrow", a.down, b.down);
  std::filesystem::remove_all(work);
  return 0;
}
