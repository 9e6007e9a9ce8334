// The scene editor's own time, without a terminal: opening a file up to the
// drawn editor, and single keystrokes, each in a 16 MB scene, in a text of
// one screenful and in a one-line text, side by side. The
// screenful shows as many cells as the full text, so its ratio is what the
// text's size costs apart from drawing more characters.
//
//   editor_bench [--runs N]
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

#include "platform/headless/headless_frontend.h"
#include "ray/ray_module.h"
#include "workfiles/filexxx.h"

namespace {

using Clock = std::chrono::steady_clock;

double MedianUs(int runs, const std::function<void()>& prepare, const std::function<void()>& act) {
  std::vector<double> us;
  for (int i = 0; i < runs; ++i) {
    prepare();
    auto start = Clock::now();
    act();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

// Lines of a scene that differ, 66 characters and CR LF each.
std::string Line(int k) {
  return "  sphere { <0, 1, " + std::to_string(10000 + k) + ">, 0.5 texture { pigment { color Red } } }\r\n";
}
const std::string kLine = Line(0);

// 16 MB of such lines.
std::string FullScene() {
  std::string text;
  for (int k = 0; text.size() < (size_t{16} << 20); ++k) text += Line(k);
  return text;
}

std::string Screenful() {
  std::string text;
  for (int k = 0; k < 14; ++k) text += Line(k);
  return text;
}

void Row(const char* what, double full, double screen, double line) {
  std::printf("%-34s %9.1f %9.1f %9.1f %8.2f %8.2f\n", what, full, screen, line, full / screen,
              full / line);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 500;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
  std::string dir = std::filesystem::temp_directory_path() / ("editor-bench-" + std::to_string(getpid()));
  std::filesystem::create_directory(dir);
  const std::string full = FullScene(), screen = Screenful(), line = kLine;
  std::ofstream(dir + "/FULL.POV", std::ios::binary) << full;
  std::ofstream(dir + "/SCREEN.POV", std::ios::binary) << screen;
  std::ofstream(dir + "/LINE.POV", std::ios::binary) << line;
  const std::string longLine = std::string(31996, 'w') + "\r\n";
  std::ofstream(dir + "/LONG.POV", std::ios::binary) << longLine;

  headless::HeadlessFrontend ui;
  RAY::Img_Path = dir;
  plat::Form& editor = workfiles::Filexxx();
  auto open = [&](const char* name) {
    RAY::Edit_File = name;
    return MedianUs(runs, [&] { editor.Unload(); }, [&] {
      editor.Show();
      ui.Draw();
    });
  };
  // One key: sent through the look as the terminal delivers it, then drawn.
  auto key = [&](const char* name, size_t caretAt, const look::Input& in) {
    RAY::Edit_File = name;
    editor.Unload();
    editor.Show();
    plat::Control& text1 = editor["Text1"];
    return MedianUs(runs, [&] { text1.SetSelStart(std::min(caretAt, text1.Lines().Size())); ui.Draw(); },
                    [&] {
                      ui.Send(in);
                      ui.Draw();
                    });
  };
  using look::Input;
  using look::Key;
  std::printf("median of %d runs, microseconds     %9s %9s %9s %8s %8s\n", runs, "16 MB",
              "screenful", "one line", "/screen", "/line");
  Row("Edit: load and first drawing", open("FULL.POV"), open("SCREEN.POV"), open("LINE.POV"));
  struct Keystroke {
    const char* what;
    Input in;
    bool atEnd;  // the caret at the text's end, else in the middle of its first line
  } keys[] = {
      {"type a letter", Input::Typed("a"), false},
      {"Enter (CR LF)", Input::Press(Key::Enter), false},
      {"Right arrow", Input::Press(Key::Right), false},
      {"Down arrow", Input::Press(Key::Down), false},
      {"Shift+End (select)", Input::Press(Key::End, true), false},
      {"Backspace at the end", Input::Press(Key::Backspace), true},
  };
  for (const Keystroke& k : keys) {
    auto at = [&](const std::string& text) { return k.atEnd ? text.size() : 30; };
    Row(k.what, key("FULL.POV", at(full), k.in), key("SCREEN.POV", at(screen), k.in),
        key("LINE.POV", at(line), k.in));
  }
  // The worst case for a caret that is found by walking its line.
  double longType = key("LONG.POV", 31996, Input::Typed("a"));
  std::printf("%-34s %9.1f   (one line of 31996 characters, the caret at its end)\n", "type a letter",
              longType);
  std::filesystem::remove_all(dir);
  return 0;
}
