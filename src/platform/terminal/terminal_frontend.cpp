#include "platform/terminal/terminal_frontend.h"

#include "platform/forms.h"
#include "platform/screen/dispatch.h"
#include "platform/screen/draw.h"

namespace terminal {

void TerminalFrontend::Paint(const look::MessageBoxView* box) {
  if (term_.TooSmall()) return term_.PaintEnlargeRequest();
  plat::Desktop& desktop = plat::TheDesktop();
  plat::ScreenSize size = term_.Size();
  look::Grid grid(size.cols, size.rows);
  look::DrawDesktop(grid, desktop);
  if (box) box->Draw(grid, desktop);
  term_.Paint(grid, desktop.repaintAll);
  desktop.repaintAll = false;
}

int TerminalFrontend::MessageBox(const std::string& text, int style, const std::string& title) {
  look::MessageBoxView box(text, style, title);
  return RunModal(box);
}

std::string TerminalFrontend::InputBox(const std::string& prompt, const std::string& title) {
  look::MessageBoxView box = look::MessageBoxView::InputBox(prompt, title);
  return RunModal(box) == plat::kResultOk ? box.Typed() : std::string();
}

int TerminalFrontend::RunModal(look::MessageBoxView& box) {
  for (;;) {
    Paint(&box);
    auto in = term_.Read();
    if (!in || term_.TooSmall()) continue;
    plat::ScreenSize size = term_.Size();
    if (auto result = box.Handle(*in, size.cols, size.rows)) return *result;
  }
}

plat::RunResult TerminalFrontend::RunChild(const plat::ChildRun& run) {
  plat::RunResult result = term_.HandOver(run);
  plat::TheDesktop().repaintAll = true;
  Paint(nullptr);
  term_.EnableDragReports();  // curses has sent its own mouse mode again
  return result;
}

void TerminalFrontend::Run() {
  plat::Desktop& desktop = plat::TheDesktop();
  while (!desktop.ended) {
    Paint(nullptr);
    auto in = term_.Read();
    if (in && !term_.TooSmall()) look::Dispatch(desktop, *in);
  }
}

}  // namespace terminal
