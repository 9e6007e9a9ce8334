#include "platform/terminal/terminal_frontend.h"

#include <chrono>
#include <utility>

#include "platform/forms/forms.h"
#include "platform/screen/dispatch.h"
#include "platform/screen/key_decoder.h"
#include "platform/screen/picture_steps.h"

namespace terminal {

namespace {

long NowMs() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

}  // namespace

void TerminalFrontend::Paint(const look::MessageBoxView* box) {
  if (term_.TooSmall()) return term_.PaintEnlargeRequest();
  plat::Desktop& desktop = plat::TheDesktop();
  desktop.screen = term_.Size();
  const look::Grid& grid = frames_.Paint(desktop, box);
  term_.Paint(grid, frames_.Changed(), frames_.Whole());
}

int TerminalFrontend::MessageBox(const std::string& text, int style, const std::string& title) {
  look::MessageBoxView box(text, style, title);
  box.CentreOn(plat::TheDesktop().Active());
  return RunModal(box);
}

bool TerminalFrontend::MessageBoxShowsAll(const std::string& text) const {
  plat::ScreenSize size = term_.Size();
  return look::MessageBoxView(text, plat::kOkOnly, "").ShowsAll(size.cols, size.rows);
}

std::string TerminalFrontend::InputBox(const std::string& prompt, const std::string& title) {
  look::MessageBoxView box = look::MessageBoxView::InputBox(prompt, title);
  box.CentreOn(plat::TheDesktop().Active());
  return RunModal(box) == plat::kResultOk ? box.Typed() : std::string();
}

bool TerminalFrontend::TakenByTerminal(const look::Input& in) {
  if (in.type != look::Input::Type::Key) return false;
  switch (in.key) {
    // What the terminal shows is not known, nor trusted: drawn whole anew.
    case look::Key::Redraw:
      term_.Redraw();
      plat::TheDesktop().repaintAll = true;
      return true;
    case look::Key::Suspend:
      if (!look::SuspendsOnCtrlZ(plat::TheDesktop(), box_ != nullptr)) return false;
      term_.Suspend();
      return true;
    default: return false;
  }
}

look::PressTarget TerminalFrontend::TargetOf(const look::Input& in,
                                             const look::MessageBoxView* box) const {
  if (box) return {plat::TheDesktop().generation, box, -1};
  return look::PressTargetAt(plat::TheDesktop(), in.row, in.col);
}

look::Input TerminalFrontend::Next(const look::MessageBoxView* box) {
  for (;;) {
    if (waiting_.empty()) {
      Paint(box);
      std::vector<look::Input> batch = term_.ReadBatch();
      // The mouse reports of a resized screen meet its forms where they now stand.
      plat::TheDesktop().screen = term_.Size();
      // Typing with tabs or line ends in one burst is a paste from a terminal
      // that does not mark pastes: into the editor it goes as text. A long
      // paste may come in several reads: plain typing that follows a long
      // burst at once is the rest of it.
      long now = NowMs();
      std::string burst = look::BurstText(batch, now - longBurstAt_ <= kBurstGapMs);
      if (!box && !burst.empty() && look::TakesBursts(plat::TheDesktop())) {
        batch.assign(1, look::Input::Pasted(burst));
        if (burst.size() >= kLongBurst) longBurstAt_ = now;
      }
      for (look::Input& in : batch) in.ms = now;
      waiting_.insert(waiting_.end(), batch.begin(), batch.end());
      continue;
    }
    look::Input in = waiting_.front();
    waiting_.pop_front();
    if (in.type != look::Input::Type::Mouse) clicks_.Reset();
    if (TakenByTerminal(in) || term_.TooSmall()) continue;
    if (in.type == look::Input::Type::Mouse && in.mouse == look::Mouse::Press) {
      std::optional<look::Mouse> press = clicks_.Press(in.row, in.col, NowMs(), TargetOf(in, box));
      if (!press) continue;
      in.mouse = *press;
    }
    return in;
  }
}

int TerminalFrontend::RunModal(look::MessageBoxView& box) {
  plat::Desktop& desktop = plat::TheDesktop();
  const look::MessageBoxView* under = box_;
  box_ = &box;
  ++desktop.generation;
  for (;;) {
    look::Input in = Next(&box);
    plat::ScreenSize size = term_.Size();
    std::optional<int> result = box.Handle(in, size.cols, size.rows);
    if (result) ++desktop.generation;
    clicks_.Handled(desktop.generation);
    if (result) {
      box_ = under;
      return *result;
    }
  }
}

bool TerminalFrontend::WaitForInterrupt(int ms) {
  // Keys typed ahead were meant for what is followed.
  std::deque<look::Input> typed = std::exchange(waiting_, {});
  for (const look::Input& in : typed)
    if (in.type == look::Input::Type::Key && (in.key == look::Key::Escape || in.key == look::Key::Interrupt))
      return true;
  long until = NowMs() + ms;
  for (long left = ms; left > 0; left = until - NowMs()) {
    Paint(box_);
    for (const look::Input& in : term_.ReadBatch(static_cast<int>(left))) {
      if (in.type != look::Input::Type::Key || TakenByTerminal(in)) continue;
      if (in.key == look::Key::Escape || in.key == look::Key::Interrupt) return true;
    }
  }
  return false;
}

plat::ChildRunEnd TerminalFrontend::RunChild(const plat::ChildRun& run) {
  plat::ChildRunEnd result = term_.HandOver(run);
  plat::TheDesktop().repaintAll = true;
  return result;
}

void TerminalFrontend::ShowPictures(plat::PictureShow& show) {
  look::PictureSteps steps(show.Count());
  plat::TerminalKind kind = term_.PictureKind();
  // Keys typed ahead were meant for the show, whatever comes after it.
  std::deque<look::Input> typed = std::exchange(waiting_, {});
  for (bool showing = true; showing;) {
    plat::ScreenSize size = term_.Size();
    term_.PaintPicture(show.Draw(steps.Index(), size.cols, size.rows, kind), kind.depth);
    if (typed.empty()) {
      std::vector<look::Input> batch = term_.ReadBatch();
      typed.assign(batch.begin(), batch.end());
    }
    // An empty batch is a resize or a return from a stop: drawn anew.
    while (showing && !typed.empty()) {
      look::Input in = typed.front();
      typed.pop_front();
      showing = TakenByTerminal(in) || steps.Take(in, show);
    }
  }
  plat::TheDesktop().repaintAll = true;
}

void TerminalFrontend::Run() {
  plat::Desktop& desktop = plat::TheDesktop();
  while (!desktop.ended) {
    look::Input in = Next(nullptr);
    look::Dispatch(desktop, in);
    clicks_.Handled(desktop.generation);
  }
}

}  // namespace terminal
