// Real povray renders for the stitcher's tests: a small scene rendered
// whole or in bands of rows, and the stitcher run on the bands. povray
// writes the time of the render into every format; under a stopped clock
// (faketime) two runs of one command line write the same bytes, so the
// stitched file can be compared with a single run's byte for byte.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "install/shell_run.h"

namespace testing_support {

// The scene the bands are rendered from, to be written as scene.pov.
inline std::string BandScene() { return FileText(ORVALENT_FIXTURES "/band_scene.pov"); }

inline std::string PovrayCommand(const std::string& output, const std::string& options) {
  return "faketime -f '2026-01-01 00:00:00' povray -iscene.pov -o" + ShellWord(output) + " " + options + " -d -v";
}

// povray on scene.pov in the current directory, writing `output`; the
// result of the run, which the caller checks.
inline ShellResult Povray(const std::string& output, const std::string& options) {
  return ShellRun(PovrayCommand(output, options));
}

// Each {output, options} rendered at once (povray spends most of a small
// render's time waiting); the outputs whose run failed, one a line.
inline std::string PovrayAtOnce(const std::vector<std::pair<std::string, std::string>>& renders) {
  std::string command;
  for (const auto& [output, options] : renders)
    command += "(" + PovrayCommand(output, options) + " >/dev/null 2>&1 || echo " + ShellWord(output) + ") & ";
  return ShellRun(command + "wait").out;
}

struct Band {
  std::string file;
  int first, last;
};

// orvalent-stitch OUTPUT BAND FIRST LAST ... in the current directory.
inline ShellResult Stitch(const std::string& output, const std::vector<Band>& bands) {
  std::string command = ShellWord(ORVALENT_STITCH) + " " + ShellWord(output);
  for (const Band& band : bands)
    command += " " + ShellWord(band.file) + " " + std::to_string(band.first) + " " + std::to_string(band.last);
  return ShellRun(command);
}

}  // namespace testing_support
