// The file services' targets, in process on the headless front end:
//
// - opening an 800 MB scene in the editor (its first 40 KB written, the rest
//   a hole) against a 40 KB scene of the same first bytes: from Show to the
//   drawn editor;
// - SAVE FILE of a 16 MB scene, flushed to the disk, against `cp` of the
//   same file followed by `sync -d` of the copy, run side by side;
// - SAVE FILE of the 800 MB scene loaded in part, its unloaded rest copied
//   after the text, against `cp` and `sync -d` of it.
//
//   orvalent_files_bench [--runs N] [DIR]
//
// The files go into a fresh directory under DIR (the temporary directory by
// default), removed afterwards.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_frontend.h"
#include "pty_program.h"
#include "ray/ray_module.h"
#include "workfiles/filexxx.h"

namespace {

// Lines of a scene that differ, 66 characters and CR LF each.
std::string Line(int k) {
  return "  sphere { <0, 1, " + std::to_string(10000 + k) + ">, 0.5 texture { pigment { color Red } } }\r\n";
}

std::string SceneOf(size_t size) {
  std::string text;
  for (int k = 0; text.size() + Line(k).size() <= size; ++k) text += Line(k);
  return text + std::string(size - text.size() - 2, 'x') + "\r\n";
}

double Since(Clock::time_point start) { return Ms(Clock::now() - start); }

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0) {
    runs = std::max(1, std::atoi(argv[i + 1]));
    i += 2;
  }
  std::filesystem::path base = i < argc ? std::filesystem::path(argv[i]) : std::filesystem::temp_directory_path();
  std::string dir = (base / ("orvalent-files-bench-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);

  const std::string first = SceneOf(40 * 1024);
  std::ofstream(dir + "/SMALL.POV", std::ios::binary) << first;
  std::ofstream(dir + "/HUGE.POV", std::ios::binary) << first;
  std::filesystem::resize_file(dir + "/HUGE.POV", 800ull << 20);
  std::ofstream(dir + "/FULL.POV", std::ios::binary) << SceneOf(size_t{16} << 20);

  headless::HeadlessFrontend ui;
  RAY::Img_Path = dir;
  plat::Form& editor = workfiles::Filexxx();
  auto open = [&](const char* name) {
    RAY::Edit_File = name;
    editor.Unload();
    if (name == std::string("HUGE.POV")) ui.Answer(plat::kResultOk);  // longer than the editor holds: the notice
    auto start = Clock::now();
    editor.Show();
    ui.Draw();
    return Since(start);
  };
  std::vector<double> huge, small;
  for (int r = 0; r < runs; ++r) {
    huge.push_back(open("HUGE.POV"));
    small.push_back(open("SMALL.POV"));
  }
  std::printf("median of %d runs, in %s\n", runs, dir.c_str());
  RatioRow("Edit: open an 800 MB scene, drawn", Median(huge), Median(small), "a 40 KB scene");
  // What reading the whole file would cost, for scale.
  RatioRow("for scale: cat of the 800 MB scene", RunQuietlyMs({"cat", dir + "/HUGE.POV"}),
           RunQuietlyMs({"cat", dir + "/SMALL.POV"}), "cat of the 40 KB one");

  RAY::Edit_File = "FULL.POV";
  editor.Unload();
  editor.Show();
  const std::string copy = dir + "/COPY.POV";
  auto saves = [&](const char* what, const std::string& file) {
    std::vector<double> save, cpSync;
    for (int r = 0; r < runs; ++r) {
      auto start = Clock::now();
      editor["Command7"].Click();
      save.push_back(Since(start));
      cpSync.push_back(RunQuietlyMs({"cp", "--sparse=never", file, copy}) + RunQuietlyMs({"sync", "-d", copy}));
    }
    if (!ui.boxes.empty() && ui.boxes.back().title == "WARNING" && ui.boxes.back().style == plat::kOkOnly)
      std::printf("SAVE FILE failed: %s\n", ui.boxes.back().text.c_str());
    RatioRow(what, Median(save), Median(cpSync), "cp, then sync -d");
  };
  saves("SAVE FILE of 16 MB, flushed", dir + "/FULL.POV");
  RAY::Edit_File = "HUGE.POV";
  editor.Unload();
  ui.Answer(plat::kResultOk);  // the notice
  editor.Show();
  ui.Answer(plat::kResultOk);  // the question before the first write over a part
  saves("SAVE FILE of 800 MB, 40 KB loaded", dir + "/HUGE.POV");
  editor.Unload();
  std::filesystem::remove_all(dir);
  return 0;
}
