// The front end of the real program: forms in the terminal, one event loop.
#pragma once
#include <deque>
#include <string>

#include "platform/forms/frontend.h"
#include "platform/screen/frames.h"
#include "platform/screen/input.h"
#include "platform/screen/message_box.h"
#include "platform/terminal/curses_terminal.h"

namespace terminal {

class TerminalFrontend : public plat::Frontend {
 public:
  TerminalFrontend() { plat::UseFrontend(*this); }
  int MessageBox(const std::string& text, int style, const std::string& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title) override;
  void Beep() override { term_.Bell(); }
  plat::ScreenSize Screen() const override { return term_.Size(); }
  bool MessageBoxShowsAll(const std::string& text) const override;
  plat::ChildRunEnd RunChild(const plat::ChildRun& run) override;
  void Refresh() override { Paint(box_); }
  bool WaitForInterrupt(int ms) override;
  void ShowPictures(plat::PictureShow& show) override;

  // Serves events until the program ends.
  void Run();

 private:
  void Paint(const look::MessageBoxView* box);
  int RunModal(look::MessageBoxView& box);
  // The next input for the form or box in front, painting first when none
  // waits. Terminal keys (repaint, suspend) are served here; a press that
  // was aimed at what is no longer in front is dropped.
  look::Input Next(const look::MessageBoxView* box);
  bool TakenByTerminal(const look::Input& in);
  look::PressTarget TargetOf(const look::Input& in, const look::MessageBoxView* box) const;

  CursesTerminal term_;
  look::Frames frames_;
  std::deque<look::Input> waiting_;
  look::DoubleClicks clicks_;
  const look::MessageBoxView* box_ = nullptr;  // the modal box up, if any
  // When the last long burst was taken as a paste. The reads of one paste
  // come closer together than this; a person's next key after a paste,
  // later. A burst of typing, however quick, is never this long.
  long longBurstAt_ = -1000000;
  static constexpr long kBurstGapMs = 150;
  static constexpr size_t kLongBurst = 256;
};

}  // namespace terminal
