// The stitcher's cost per megapixel, printed: a scene rendered by povray in
// 4 bands at WIDTHxHEIGHT in each format it writes, then joined by
// orvalent-stitch as the panel runs it (its whole run: reading the bands,
// coding, the safe write with its flushes), median and best of N runs, and
// the most memory a run held.
//
//   stitch_bench [--runs N] [--size WIDTHxHEIGHT] build/orvalent-stitch   (povray on PATH)
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "measured_run.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Format {
  const char* what;
  // Pasted unquoted into a shell command, so one string can carry two options, as "+ft +ua" does.
  const char* options;
  const char* extension;
};

const Format kFormats[] = {
    {"TGA", "+ft", ".tga"},
    {"TGA, run-length coded", "+fc", ".tga"},
    {"TGA with alpha", "+ft +ua", ".tga"},
    {"PPM", "+fp", ".ppm"},
    {"PPM, 16 bits", "+fp16", ".ppm"},
    {"PNG", "+fn", ".png"},
    {"PNG, 16 bits with alpha", "+fn16 +ua", ".png"},
};

// Goes through the shell, which the render line needs for its redirections, & and wait; a shell
// ended by a signal gives -1.
int Run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: of 4, the third smallest. The vector must not be empty, which main's check that runs is
// at least 1 ensures.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7, width = 2048, height = 1536;
  std::string stitcher;
  // The stitcher's path is made absolute here, before the chdir below would change what a relative
  // one means.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else stitcher = std::filesystem::absolute(argv[i]).string();
  }
  // Fewer than 4 rows would leave a band empty: at height 3, band 0 would run from row 1 to row 0.
  if (stitcher.empty() || runs < 1 || width < 1 || height < 4) {
    std::fprintf(stderr, "usage: stitch_bench [--runs N] [--size WIDTHxHEIGHT] build/orvalent-stitch\n");
    return 2;
  }
  char dir[] = "/tmp/orvalent-stitch-bench-XXXXXX";
  // mkdtemp fills in the X's in place, so dir then holds the real name for the removal at the end.
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  std::filesystem::copy_file(ORVALENT_BAND_SCENE, "scene.pov");
  const double megapixels = width * static_cast<double>(height) / 1e6;
  std::printf("orvalent-stitch on 4 bands of a %dx%d scene (%.2f megapixels), %d runs each\n", width, height,
              megapixels, runs);
  std::printf("%-26s %10s %12s %12s %10s %12s\n", "format", "file KB", "median ms", "best ms", "ms per MP",
              "peak RSS MB");
  for (const Format& format : kFormats) {
    std::string render;
    std::vector<std::string> stitch = {stitcher, std::string("out") + format.extension};
    for (int band = 0; band < 4; ++band) {
      // Rows count from 1 and both ends are included. Multiplying before dividing spreads the
      // remainder without gap or overlap: height 10 gives 1-2, 3-5, 6-7 and 8-10.
      int first = band * height / 4 + 1, last = (band + 1) * height / 4;
      std::string file = "band" + std::to_string(band) + format.extension;
      render += "povray -iscene.pov -o" + file + " " + format.options + " +w" + std::to_string(width) + " +h" +
                std::to_string(height) + " -a -d -v +sr" + std::to_string(first) + " +er" + std::to_string(last) +
                " >/dev/null 2>&1 & ";
      stitch.insert(stitch.end(), {file, std::to_string(first), std::to_string(last)});
    }
    // The bands render at once in the background; wait holds until they have ended, so no render
    // competes with the timed runs.
    if (Run(render + "wait") != 0) return 1;
    std::vector<double> ms;
    long peakKb = 0;
    for (int run = 0; run < runs; ++run) {
      Clock::time_point start = Clock::now();
      long kb = 0;
      bool stitched = bench::RunProgram(stitch, kb);
      peakKb = std::max(peakKb, kb);
      if (!stitched) {
        std::fprintf(stderr, "the stitcher failed on %s\n", format.what);
        return 1;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double size = std::filesystem::file_size(std::string("out") + format.extension) / 1024.0;
    // At the default 3.15 megapixels, a median of 63 ms prints as 20.0 ms per MP.
    std::printf("%-26s %10.0f %12.1f %12.1f %10.1f %12.1f\n", format.what, size, Median(ms),
                *std::min_element(ms.begin(), ms.end()), Median(ms) / megapixels, peakKb / 1024.0);
  }
  // Steps out of dir before deleting it.
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
