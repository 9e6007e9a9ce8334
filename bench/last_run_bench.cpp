// The kept log's costs, printed: a 320x200 render through the log road (the
// tracer on a relayed pseudo-terminal, its output kept) against the same
// povray command started directly with its output thrown away, median of
// interleaved runs; and the Last run view opened on a 10 MB log against the
// editor opened on a full scene (nearly 32 KB, the most it holds), both up to the drawn form, headless.
//
//   last_run_bench [--runs N]   (povray on PATH)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lastrun/lastrun.h"
#include "panel/ray_module.h"
#include "platform/command.h"
#include "platform/headless/headless_frontend.h"
#include "workfiles/filexxx.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Started directly, without a shell or a terminal: its output to /dev/null.
void RunDirectly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, nullptr, 0);
  posix_spawn_file_actions_destroy(&actions);
}

const char* kScene =
    "#version 3.7;\nglobal_settings { assumed_gamma 1 }\n"
    "camera { location <0, 2, -5> look_at <0, 1, 0> }\n"
    "light_source { <2, 4, -3> color rgb 1 }\n"
    "sphere { <0, 1, 0>, 1 pigment { rgb <1, 0.4, 0.1> } finish { phong 0.8 } }\n"
    "plane { y, 0 pigment { checker rgb 1 rgb <0, 0, 1> } }\n";

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
  std::string dir = std::filesystem::temp_directory_path() / ("last-run-bench-" + std::to_string(getpid()));
  std::filesystem::create_directory(dir);
  std::filesystem::current_path(dir);
  std::ofstream("BENCH.POV") << kScene;

  const std::vector<std::string> render = {"povray", "-iBENCH.POV", "-oBENCH.tga", "-d", "+ft", "+w320", "+h200"};
  std::vector<double> road, direct;
  size_t kept = 0;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    plat::RunResult r = plat::RunProgram(render);
    road.push_back(Ms(start));
    kept = r.output.Total();
    start = Clock::now();
    RunDirectly(render);
    direct.push_back(Ms(start));
  }
  std::printf("320x200 render, median of %d interleaved runs, ms\n", runs);
  std::printf("  through the log road      %8.1f   (%zu bytes of output kept)\n", Median(road), kept);
  std::printf("  started directly          %8.1f\n", Median(direct));
  std::printf("  ratio                     %8.3f   (target 1.02)\n", Median(road) / Median(direct));

  // A 10 MB log and a 32 KB scene.
  std::string log, scene;
  for (int k = 0; log.size() < 10u * 1024 * 1024; ++k) log += "Rendered " + std::to_string(k) + " of 64000 pixels\r\n";
  for (int k = 0; scene.size() < 31900; ++k)  // the most the editor holds is 31998
    scene += "  sphere { <0, 1, " + std::to_string(10000 + k) + ">, 0.5 texture { pigment { color Red } } }\r\n";
  std::ofstream("ORVALENT.LOG", std::ios::binary) << log;
  std::ofstream("SCENE.POV", std::ios::binary) << scene;
  headless::HeadlessFrontend ui;
  RAY::Img_Path = dir;
  RAY::Edit_File = "SCENE.POV";
  const int opens = 200;
  auto median = [&](plat::Form& form) {
    std::vector<double> us;
    for (int i = 0; i < opens; ++i) {
      form.Unload();
      auto start = Clock::now();
      form.Show();
      ui.Draw();
      us.push_back(Ms(start) * 1000);
    }
    form.Unload();
    return Median(us);
  };
  double view = 0, editor = 0;
  std::vector<double> views, editors;
  for (int round = 0; round < 5; ++round) {  // interleaved rounds
    views.push_back(median(lastrun::Lastrun()));
    editors.push_back(median(workfiles::Filexxx()));
  }
  view = Median(views);
  editor = Median(editors);
  std::printf("opened and drawn, median of %d, microseconds\n", opens * 5);
  std::printf("  Last run view, 10 MB log  %8.1f\n", view);
  std::printf("  editor, %zu-byte scene %8.1f\n", scene.size(), editor);
  std::printf("  ratio                     %8.3f   (target 1.2)\n", view / editor);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
