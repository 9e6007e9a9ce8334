// The front end of the real program: forms in the terminal, one event loop.
#pragma once
#include <string>

#include "platform/frontend.h"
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
  plat::RunResult RunChild(const plat::ChildRun& run) override;

  // Serves events until the program ends.
  void Run();

 private:
  void Paint(const look::MessageBoxView* box);
  int RunModal(look::MessageBoxView& box);
  CursesTerminal term_;
};

}  // namespace terminal
