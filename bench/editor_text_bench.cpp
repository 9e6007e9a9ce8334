// The editor with a full text, end to end in an 80x25 pseudo-terminal: a
// key in a 65,535-byte text with tabs on every line beside the same key in a
// one-line text, and Find of the word at the text's very end beside a key;
// then, in process, the memory that the undo history takes.
//
//   orvalent_editor_text_bench [--runs N] PROGRAM
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor_pty.h"
#include "platform/forms/multiline_text.h"

namespace {

using namespace editor_pty;

constexpr int kCols = 80, kRows = 25;
constexpr int kTimeoutMs = 3000;
constexpr size_t kFull = 65535;
const char kRight[] = "\x1bOC", kF3[] = "\x1bOR", kCtrlHome[] = "\x1b[1;5H", kCtrlEnd[] = "\x1b[1;5F";




struct Figures {
  std::vector<double> typing, typingOn, right, find, findNear, next, nextNear;
  size_t typingBytes = 0, typingOnBytes = 0, findBytes = 0, findNearBytes = 0, nextBytes = 0, nextNearBytes = 0;
};

// Lines with tabs that differ, so that a caret moving down changes the screen.
std::string TabbedLine(int k) {
  return "\t\tsphere { <0, 1, " + std::to_string(10000 + k) + ">, 0.5\ttexture { pigment { Red } } }\r\n";
}

// Opens the editor on the scene (the panel, Browse, the file put on the work
// list, Edit); a paste then fills the text to fill bytes; the caret goes to
// the start. Keys are measured there; with find, Find of the last word too.
void Run(const std::string& program, const std::string& fill, int keys, bool find, Figures& f) {
  PtyProgram p({program}, TerminalEnvironment(), kCols, kRows);
  p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  for (auto at : {std::pair{15, 22}, {6, 12}, {7, 37}, {7, 50}})
    Settle(p, Click(at.first, at.second), kTimeoutMs);
  p.Write(Click(15, 37));
  p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  if (!fill.empty()) {
    Settle(p, kCtrlEnd, kTimeoutMs);
    p.Write("\x1b[200~" + fill + "\x1b[201~");
    p.ReadUntilQuiet(kFrameQuietMs, kTimeoutMs);
  }
  Settle(p, kCtrlHome, kTimeoutMs);
  auto measure = [&](const std::string& key, std::vector<double>& into) {
    for (int k = 0; k < keys; ++k)
      if (double t = Answer(p, key, kTimeoutMs); t >= 0) into.push_back(t);
  };
  // A letter at the first line's start, the view still; then letters 40
  // cells in, where the line soon passes the right edge and each letter
  // scrolls the view by a cell: every row shown is written anew.
  for (int k = 0; k < keys; ++k) {
    Settle(p, kCtrlHome, kTimeoutMs);
    if (double t = Answer(p, "a", kTimeoutMs, &f.typingBytes); t >= 0) f.typing.push_back(t);
  }
  Settle(p, kCtrlHome, kTimeoutMs);
  measure(kRight, f.right);
  for (int k = 0; k < keys; ++k)
    if (double t = Answer(p, "a", kTimeoutMs, &f.typingOnBytes); t >= 0) f.typingOn.push_back(t);
  // From the Enter that closes the input box to the frame with the match
  // selected; then F3 from the start, which finds the same word with no box.
  auto findWord = [&](const std::string& word, std::vector<double>& into, size_t& bytes) {
    for (int k = 0; k < keys; ++k) {
      Settle(p, kCtrlHome, kTimeoutMs);
      Settle(p, "\x06", kTimeoutMs);  // Ctrl+F
      Settle(p, word, kTimeoutMs);
      if (double t = Answer(p, "\r", kTimeoutMs, &bytes); t >= 0) into.push_back(t);
    }
  };
  auto findNext = [&](std::vector<double>& into, size_t& bytes) {
    for (int k = 0; k < keys; ++k) {
      Settle(p, kCtrlHome, kTimeoutMs);
      if (double t = Answer(p, kF3, kTimeoutMs, &bytes); t >= 0) into.push_back(t);
    }
  };
  if (find) {
    findWord("zebra", f.find, f.findBytes);
    findNext(f.next, f.nextBytes);
    findWord("sphere", f.findNear, f.findNearBytes);
    findNext(f.nextNear, f.nextNearBytes);
  }
  p.End("", kExitGraceMs);
}



// The peak memory of a child that does act, in kB.
long PeakKb(const std::function<void()>& act) {
  pid_t child = fork();
  if (child == 0) {
    act();
    _exit(0);
  }
  int status;
  rusage use{};
  wait4(child, &status, 0, &use);
  return use.ru_maxrss;
}

// 10,000 keys typed into a text that ends at 65,535 bytes, each after a
// caret move (so each is a step of its own, the history's worst case), or
// in one run; beside a text that only gets the same moves and bytes.
void HistoryMemory() {
  constexpr int kKeys = 10000;
  std::string base;
  for (int k = 0; base.size() + TabbedLine(k).size() <= kFull - kKeys; ++k) base += TabbedLine(k);
  base.resize(kFull - kKeys, 'x');
  auto typed = [&](bool moves) {
    plat::MultiLineText t;
    t.SetText(base);
    for (int k = 0; k < kKeys; ++k) {
      if (moves) t.SetSelStart(static_cast<size_t>(k) * 6);
      t.ReplaceSelection("k");
    }
  };
  auto without = [&] {
    plat::MultiLineText t;
    t.SetText(base);
    for (int k = 0; k < kKeys; ++k) t.SetSelStart(static_cast<size_t>(k) * 6);
    t.SetText(base + std::string(kKeys, 'k'));
  };
  long none = PeakKb(without), apart = PeakKb([&] { typed(true); }), run = PeakKb([&] { typed(false); });
  std::printf("\nundo history, 10,000 keys into a text that ends at 65,535 bytes (peak memory):\n");
  std::printf("%-34s %9ld kB\n", "without history", none);
  std::printf("%-34s %9ld kB   (+%ld kB)\n", "each key after a caret move", apart, apart - none);
  std::printf("%-34s %9ld kB   (+%ld kB)\n", "keys in one run", run, run - none);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 40;
  std::string program;
  if (int status = ReadRunsAndProgram(argc, argv, "orvalent_editor_text_bench", runs, program))
    return status;
  std::string file;
  for (int k = 0; file.size() + TabbedLine(k).size() <= 31998; ++k) file += TabbedLine(k);
  // The paste fills the text up to the room the typed letters need, and ends in the word Find looks for.
  std::string fill;
  size_t room = kFull - file.size() - 2 * static_cast<size_t>(runs) - 5;
  for (int k = 5000; fill.size() + TabbedLine(k).size() <= room; ++k) fill += TabbedLine(k);
  fill.resize(room, ' ');
  fill += "zebra";

  std::string work = (std::filesystem::temp_directory_path() / ("orvalent-text-bench-" + std::to_string(getpid()))).string();
  std::string fullDir = SceneDir(work, "FULL", file), lineDir = SceneDir(work, "LINE", "sphere { <0, 1, 2>, 2 }\r\n");
  std::printf("%dx%d pty, TERM=xterm-256color; a key's answer ends after %d ms of quiet; medians of %d\n",
              kCols, kRows, kKeyQuietMs, runs);
  std::printf("%-34s %12s %12s\n", "", "65,535 bytes", "one line");
  Figures full, line;
  if (chdir(fullDir.c_str()) != 0) return 1;
  Run(program, fill, runs, true, full);
  if (chdir(lineDir.c_str()) != 0) return 1;
  Run(program, "", runs, false, line);
  MedianRow("type a letter at the start", full.typing, line.typing);
  MedianRow("Right arrow", full.right, line.right);
  MedianRow("type on, the view scrolling", full.typingOn, line.typingOn);
  MedianRow("Find the last word, beside a key", full.find, full.typing);
  MedianRow("Find the last word, beside the first", full.find, full.findNear);
  MedianRow("F3 to the last word, beside a key", full.next, full.typing);
  MedianRow("F3 to the first word, beside a key", full.nextNear, full.typing);
  std::printf("bytes written: the last letter at the start %zu and %zu, typed on %zu and %zu\n", full.typingBytes,
              line.typingBytes, full.typingOnBytes, line.typingOnBytes);
  std::printf("bytes written: Find of the last word %zu, of the first %zu; F3 to the last %zu, to the first %zu\n",
              full.findBytes, full.findNearBytes, full.nextBytes, full.nextNearBytes);
  std::filesystem::remove_all(work);
  HistoryMemory();
  return 0;
}
