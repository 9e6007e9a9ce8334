// The preview of a 320x200 image at 80x25: from the key to the frame's bytes
// (the image read, turned into cells and written as the terminal layer
// writes them, to /dev/null) against Debian's chafa tool drawing the same
// image as PNG at 80x24 in symbols. Median of interleaved runs. Then the
// refusal of a file whose header claims more pixels than it holds.
//   build/bench/preview_bench [runs]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "preview/image_file.h"
#include "preview/image_picture.h"

namespace {

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The frame's bytes as the terminal layer sends them in 256 colours.
size_t FrameBytes(const plat::Picture& p) {
  std::string out;
  for (const plat::PictureCell& c : p.cells)
    out += "\033[38;5;" + std::to_string(c.fore) + ";48;5;" + std::to_string(c.back) + "m\xe2\x96\x80";
  FILE* null = std::fopen("/dev/null", "w");
  std::fwrite(out.data(), 1, out.size(), null);
  std::fclose(null);
  return out.size();
}

bool RunQuiet(const std::vector<const char*>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  char dir[] = "/tmp/preview-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  std::string scene = std::string(dir) + "/ball.pov";
  std::ofstream(scene) << "background { rgb <0.2, 0.3, 0.6> }\ncamera { location <0, 1, -4> look_at 0 }\n"
                          "light_source { <2, 4, -3> color rgb 1 }\n"
                          "sphere { 0, 1 pigment { checker rgb <1, 0, 0> rgb 1 scale 0.3 } }\n";
  std::string tga = std::string(dir) + "/ball.tga", png = std::string(dir) + "/ball.png";
  for (const std::string& f : {std::string("+ft"), std::string("+fn")}) {
    std::string out = "-o" + (f == "+ft" ? tga : png), in = "-i" + scene;
    if (!RunQuiet({"povray", in.c_str(), out.c_str(), f.c_str(), "+w320", "+h200", "-d", "-v", nullptr})) {
      std::fprintf(stderr, "povray failed\n");
      return 1;
    }
  }
  std::vector<double> oursTga, oursPng, tool;
  plat::TerminalKind kind;
  size_t bytes = 0;
  for (int i = 0; i < runs; ++i) {
    for (const std::string* file : {&tga, &png}) {
      auto start = std::chrono::steady_clock::now();
      preview::ImageRead read = preview::ReadImage(*file);
      if (!read.image) return 1;
      bytes = FrameBytes(preview::PictureOf(*read.image, 80, 24, kind));
      (file == &tga ? oursTga : oursPng).push_back(Ms(start));
    }
    auto start = std::chrono::steady_clock::now();
    RunQuiet({"chafa", "--size", "80x24", "-f", "symbols", "--colors", "256", png.c_str(), nullptr});
    tool.push_back(Ms(start));
  }
  std::printf("preview of a 320x200 image at 80x24, median of %d interleaved runs\n", runs);
  std::printf("  orvalent, TGA      %7.2f ms  (frame %zu bytes)\n", Median(oursTga), bytes);
  std::printf("  orvalent, PNG      %7.2f ms\n", Median(oursPng));
  std::printf("  chafa tool, PNG    %7.2f ms  (a process of its own)\n", Median(tool));
  std::printf("  ratio PNG / tool   %7.2f  (target 1.5 at most)\n", Median(oursPng) / Median(tool));
  // 17 bytes of run-length TGA whose header claims 255x65535 pixels.
  std::string lying(17, '\0');
  lying[2] = 10, lying[12] = lying[14] = lying[15] = '\xff', lying[16] = 24;
  std::vector<double> refusals;
  std::string fault;
  for (int r = 0; r < runs; ++r) {
    auto start = std::chrono::steady_clock::now();
    fault = preview::DecodeImage(lying).fault;
    refusals.push_back(Ms(start));
  }
  std::printf("  a lying 17-byte TGA refused in %.4f ms: %s\n", Median(refusals), fault.c_str());
  std::string clean = std::string("rm -rf ") + dir;
  return std::system(clean.c_str()) == 0 ? 0 : 1;
}
