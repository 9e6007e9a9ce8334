// Test fixture: an ncurses program that writes each mouse event it gets as
// "<kind> <row> <col>", one per line, so a test can see where a click
// arrived. "--motion" also asks for motion reports while a button is held.
// 'q' ends it with status 3; the cursor is hidden while it runs.
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

const char* Kind(mmask_t state) {
  if (state & BUTTON1_DOUBLE_CLICKED) return "double";
  if (state & BUTTON1_CLICKED) return "click";
  if (state & BUTTON1_PRESSED) return "press";
  if (state & BUTTON1_RELEASED) return "release";
  if (state & BUTTON4_PRESSED) return "wheel-up";
  if (state & BUTTON5_PRESSED) return "wheel-down";
  if (state & REPORT_MOUSE_POSITION) return "motion";
  return "other";
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  refresh();
  // Only after ncurses has sent its own mode: a later ?1000h would replace it.
  if (argc > 1 && std::strcmp(argv[1], "--motion") == 0) {
    std::fputs("\033[?1002h", stdout);
    std::fflush(stdout);
  }
  mvaddstr(0, 0, "ready");
  refresh();
  int line = 1;
  for (int key; (key = getch()) != 'q';) {
    MEVENT event;
    if (key != KEY_MOUSE || getmouse(&event) != OK) continue;
    move(line, 0);
    clrtoeol();
    printw("%s %d %d", Kind(event.bstate), event.y, event.x);
    line = line + 1 < LINES ? line + 1 : 1;
    refresh();
  }
  endwin();
  return 3;
}
