#include <clocale>

#include "panel/ray1.h"
#include "platform/terminal/terminal_frontend.h"

int main() {
  std::setlocale(LC_ALL, "");
  terminal::TerminalFrontend frontend;
  panel::Ray1().Show();
  frontend.Run();
  return 0;
}
