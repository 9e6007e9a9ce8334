// A marked paste into each kind of one-line box, in process on the headless
// front end: the time from the paste to the box's next frame drawn, for
// pastes of 16 KB up to the most a box holds (65,535 bytes) and one byte
// past it, which is refused in a WARNING box; then the input box's field.
//
//   paste_bench [--runs N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "panel/ray1.h"
#include "platform/files/text.h"
#include "platform/headless/headless_frontend.h"
#include "platform/screen/input.h"
#include "platform/screen/message_box.h"
#include "ray/ray_module.h"

namespace {

double MedianMs(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double TimeMs(const std::function<void()>& act) {
  auto start = std::chrono::steady_clock::now();
  act();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Letters, digits and blanks, as a pasted text of one line would be.
std::string Text(size_t bytes) {
  std::string s;
  for (size_t k = 0; s.size() < bytes; ++k) s += static_cast<char>(k % 7 == 6 ? ' ' : 'a' + k % 26);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::atoi(argv[2]);
  const size_t sizes[] = {16 * 1024, 32 * 1024, 56149, plat::kTextLimit, plat::kTextLimit + 1};
  std::printf("%-28s %8s %12s %s\n", "box", "bytes", "median ms", "what happened");
  headless::HeadlessFrontend ui;
  for (const char* name : {"St_Line_Txt", "File_Txt", "Res_Cmb"}) {
    for (size_t bytes : sizes) {
      std::vector<double> times;
      std::string outcome;
      for (int r = 0; r < runs; ++r) {
        RAY::ResetShared();
        panel::Ray1().Show();
        plat::Form& f = panel::Ray1();
        f.SetFocus(f[name]);
        f[name].SetText("");
        size_t boxes = ui.boxes.size();
        if (bytes > plat::kTextLimit) ui.Answer(plat::kResultOk);
        std::string text = Text(bytes);
        times.push_back(TimeMs([&] {
          ui.Send(look::Input::Pasted(text));
          ui.Draw();
        }));
        outcome = ui.boxes.size() > boxes ? "refused: " + ui.boxes.back().title
                                          : "holds " + std::to_string(f[name].Text().size()) + " bytes";
        panel::Ray1().Unload();
      }
      std::printf("%-28s %8zu %12.3f %s\n", name, bytes, MedianMs(times), outcome.c_str());
    }
  }
  for (size_t bytes : sizes) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
      look::MessageBoxView box = look::MessageBoxView::InputBox("New Name: ", "File Name");
      look::Grid grid(80, 25);
      if (bytes > plat::kTextLimit) ui.Answer(plat::kResultOk);
      std::string text = Text(bytes);
      times.push_back(TimeMs([&] {
        box.Handle(look::Input::Pasted(text), 80, 25);
        box.Draw(grid, plat::TheDesktop());
      }));
    }
    std::printf("%-28s %8zu %12.3f\n", "input box field", bytes, MedianMs(times));
  }
  return 0;
}
