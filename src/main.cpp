#include <clocale>
#include <cstdio>

#include "panel/ray1.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/terminal_frontend.h"

int main() {
  std::setlocale(LC_ALL, "");
  if (auto problem = terminal::TerminalProblem()) {
    std::fprintf(stderr, "orvalent: %s.\n", terminal::Printable(*problem).c_str());
    return 1;
  }
  terminal::TerminalFrontend frontend;
  panel::Ray1().Show();
  frontend.Run();
  return 0;
}
