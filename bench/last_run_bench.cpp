// The kept log's costs, printed: a 640x480 render through the log road (the
// tracer on a relayed pseudo-terminal, its output kept and filtered on its
// way to a terminal whose bottom row shows the progress row) against the
// same povray command started directly with its output thrown away, median
// of interleaved runs; and the Last run view opened on a 10 MB log (its
// end) against the editor opened on a full scene (nearly 32 KB, the most it
// holds), both up to the drawn form, headless, and Ctrl+Home there (the
// whole 10 MB).
//
//   last_run_bench [--runs N]   (povray on PATH)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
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
#include <thread>
#include <vector>

#include "lastrun/lastrun.h"
#include "platform/headless/headless_frontend.h"
#include "platform/process/command.h"
#include "ray/ray_module.h"
#include "trace/progress_row.h"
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

// Through the relay to an 80x25 pseudo-terminal read by a thread, as the
// panel's terminal is, with the bottom row drawn from the tracer's progress.
void RunThroughTheRelay(const std::vector<std::string>& argv) {
  int master, slave;
  struct winsize size = {25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
  std::thread reader([master] {
    char buf[1 << 16];
    for (;;) {
      pollfd fd = {master, POLLIN, 0};
      if (poll(&fd, 1, 2000) <= 0 || read(master, buf, sizeof buf) <= 0) break;
    }
  });
  plat::Relay relay;
  relay.terminal = slave;
  relay.output = slave;
  panel::ProgressRows rows(1, 1, "BENCH.POV", false);
  relay.bottomRow = [&](std::string_view text, double seconds) { return rows.Next(text, seconds); };
  plat::RunProgram(argv, relay);
  close(slave);
  reader.join();
  close(master);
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

  const std::vector<std::string> render = {"povray", "-iBENCH.POV", "-oBENCH.tga", "-d", "+ft", "+w640", "+h480"};
  std::vector<double> road, relayed, direct;
  size_t kept = 0;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    plat::RunResult r = plat::RunProgram(render);
    road.push_back(Ms(start));
    kept = r.output.Total();
    start = Clock::now();
    RunThroughTheRelay(render);
    relayed.push_back(Ms(start));
    start = Clock::now();
    RunDirectly(render);
    direct.push_back(Ms(start));
  }
  std::printf("640x480 render, median of %d interleaved runs, ms\n", runs);
  std::printf("  through the log road      %8.1f   (%zu bytes of output kept)\n", Median(road), kept);
  std::printf("  relayed, progress row     %8.1f\n", Median(relayed));
  std::printf("  started directly          %8.1f\n", Median(direct));
  std::printf("  ratio, log road           %8.3f   (target 1.02)\n", Median(road) / Median(direct));
  std::printf("  ratio, progress row       %8.3f   (target 1.02)\n", Median(relayed) / Median(direct));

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
  std::vector<double> wholes;
  for (int i = 0; i < 20; ++i) {
    lastrun::Lastrun().Unload();
    lastrun::Lastrun().Show();
    auto start = Clock::now();
    ui.Send(look::Input::Press(look::Key::Home, false, true));
    ui.Draw();
    wholes.push_back(Ms(start));
  }
  lastrun::Lastrun().Unload();
  std::printf("Ctrl+Home in the Last run view: the whole 10 MB log read and drawn, median of 20, ms\n");
  std::printf("  Ctrl+Home                 %8.1f\n", Median(wholes));
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
