// The colours of the scene language in the editor, in process on the
// headless front end, in CPU time: a key in a 65,535-byte scene with its
// colours beside the same key with the colours off, and a "/*" typed at the
// scene's top, which colours everything below it, each with the frame drawn
// after it; and a caret moved beside a brace whose mate is at the end.
//
//   scene_colours_bench [--runs N]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_frontend.h"
#include "ray/ray_module.h"
#include "workfiles/filexxx.h"

namespace {

double CpuUs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double MedianUs(int runs, const std::function<void()>& prepare, const std::function<void()>& act) {
  std::vector<double> us;
  for (int i = 0; i < runs; ++i) {
    prepare();
    double start = CpuUs();
    act();
    us.push_back(CpuUs() - start);
  }
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

// Lines with every kind the editor colours, to exactly 65,535 bytes.
std::string FullScene() {
  std::string text = "#include \"colors.inc\"\r\n";
  for (int k = 0; ; ++k) {
    std::string line = "#declare Ball" + std::to_string(k) + " = sphere { <0, 1, " + std::to_string(k) +
                       ">, 0.5 pigment { color Red } } // \"a\" ball\r\n";
    if (text.size() + line.size() > 65535 - 2) break;
    text += line;
  }
  return text + std::string(65535 - text.size() - 2, 'x') + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 500;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
  std::string dir = std::filesystem::temp_directory_path() / ("scene-colours-bench-" + std::to_string(getpid()));
  std::filesystem::create_directory(dir);
  headless::HeadlessFrontend ui;
  RAY::Img_Path = dir;
  RAY::Edit_File = "SCENE.POV";
  plat::Form& editor = workfiles::Filexxx();
  editor.Show();
  plat::Control& text1 = editor["Text1"];
  const std::string scene = FullScene();
  text1.SetText(scene);
  using look::Input;
  // A letter in the middle of the first line, or of a line half way down,
  // then the frame; the text is put back outside the timing, with a history
  // of its own, so that undo's budget never fills.
  auto key = [&](bool coloured, int line) {
    text1.Lines().ColourAsScene(coloured);
    size_t at = text1.Lines().LineStart(line) + 30;
    return MedianUs(runs, [&] {
      text1.SetText(scene);
      text1.SetSelStart(at);
      ui.Draw();
    }, [&] {
      ui.Send(Input::Typed("a"));
      ui.Draw();
    });
  };
  std::printf("%zu bytes, %d lines; median CPU time of %d runs, microseconds\n", scene.size(),
              text1.Lines().LineCount(), runs);
  const int middle = text1.Lines().LineCount() / 2;
  double topOn = key(true, 0), topOff = key(false, 0), midOn = key(true, middle), midOff = key(false, middle);
  std::printf("%-40s %9s %9s %8s\n", "", "colours", "plain", "ratio");
  std::printf("%-40s %9.1f %9.1f %8.2f   (target 1.2)\n", "a letter on the first line", topOn, topOff, topOn / topOff);
  std::printf("%-40s %9.1f %9.1f %8.2f   (target 1.2)\n", "a letter half way down", midOn, midOff, midOn / midOff);
  // "/*" at the very top, each key with its frame: from the second key on,
  // every line below is in the comment. The scene is put back unscanned.
  text1.Lines().ColourAsScene(true);
  double comment = MedianUs(runs, [&] {
    text1.SetText(scene);
    ui.Draw();
  }, [&] {
    ui.Send(Input::Typed("/"));
    ui.Draw();
    ui.Send(Input::Typed("*"));
    ui.Draw();
  });
  std::printf("%-40s %9.1f   (target under 1000)\n", "\"/*\" typed at the top, both frames", comment);
  // For scale: the whole scene scanned once, as Ctrl+End after "/*" does.
  double toEnd = MedianUs(std::max(1, runs / 10), [&] {
    text1.SetText("/*" + scene.substr(0, scene.size() - 2));
    ui.Draw();
  }, [&] {
    ui.Send(Input::Press(look::Key::End, false, true));
    ui.Draw();
  });
  std::printf("%-40s %9.1f   (every line start scanned once)\n", "then Ctrl+End to the scene's end", toEnd);
  // The worst a bracket costs: one that opens the whole scene, so its mate
  // is looked for to the text's end at every frame the caret is beside it.
  const std::string wrapped = "union {\r\n" + scene.substr(0, scene.size() - 13) + "}\r\n";
  text1.SetText(wrapped);
  double onBrace = MedianUs(runs, [&] {
    text1.SetSelStart(6);
    ui.Draw();
  }, [&] {
    ui.Send(Input::Press(look::Key::Right));
    ui.Draw();
  });
  std::printf("%-40s %9.1f   (its mate %zu bytes on, at the end)\n", "Right onto a brace around everything",
              onBrace, wrapped.size() - 10);
  std::filesystem::remove_all(dir);
  return 0;
}
