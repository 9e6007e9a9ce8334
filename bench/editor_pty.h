// What the editor's pseudo-terminal benchmarks share: clicks as xterm
// reports them, keys answered before the next, and a directory whose image
// directory holds one scene.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_program.h"

namespace editor_pty {

constexpr int kFrameQuietMs = 150, kKeyQuietMs = 60, kExitGraceMs = 2000;

// A click in the SGR encoding (rows and columns from 1).
inline std::string Click(int row, int col) {
  std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

inline void Settle(PtyProgram& p, const std::string& keys, int timeoutMs) {
  p.Write(keys);
  p.ReadUntilQuiet(kKeyQuietMs, timeoutMs);
}

// From the write to the last byte of its answer; -1 for a key that changed
// nothing on the screen. With bytes, the answer's length is kept there.
inline double Answer(PtyProgram& p, const std::string& key, int timeoutMs, size_t* bytes = nullptr) {
  auto sent = Clock::now();
  p.Write(key);
  Burst b = p.ReadUntilQuiet(kKeyQuietMs, timeoutMs);
  if (bytes) *bytes = b.bytes;
  return b.bytes ? Ms(b.lastByte - sent) : -1;
}

// One figure for two programs or texts: their medians and the ratio.
inline void MedianRow(const char* what, const std::vector<double>& a, const std::vector<double>& b) {
  double x = Median(a), y = Median(b);
  std::printf("%-34s %9.2f ms %9.2f ms   ratio %.2f   (%zu and %zu answers)\n", what, x, y, x / y, a.size(),
              b.size());
}

// work/name with its POVRAY.DEF, and the scene name.POV in its image directory.
inline std::string SceneDir(const std::string& work, const std::string& name, const std::string& bytes) {
  std::string dir = work + "/" + name;
  std::filesystem::create_directories(dir + "/scenes");
  std::ofstream(dir + "/POVRAY.DEF", std::ios::binary)
      << "+l/usr/share/povray/include \r\n+l" << dir << "/scenes \r\n";
  std::ofstream(dir + "/scenes/" + name + ".POV", std::ios::binary) << bytes;
  return dir;
}

}  // namespace editor_pty
