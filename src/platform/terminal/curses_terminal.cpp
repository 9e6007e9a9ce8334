#include "platform/terminal/curses_terminal.h"

#include <curses.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace terminal {

namespace {

constexpr int kMinCols = 80, kMinRows = 25;
constexpr const char* kDragReportsOn = "\033[?1002h";
constexpr const char* kDragReportsOff = "\033[?1002l";

// What puts the terminal back, prepared beforehand so that a signal handler
// can use it without calling into curses.
struct termios savedTermios;
char restoreBytes[512];
size_t restoreLength = 0;

// A string capability of the terminal, or null when it has none.
const char* Capability(const char* name) {
  const char* cap = tigetstr(name);
  return cap == reinterpret_cast<const char*>(-1) ? nullptr : cap;
}

void AppendRestore(const char* cap) {
  if (!cap) return;
  size_t n = std::strlen(cap);
  if (restoreLength + n >= sizeof restoreBytes) return;
  std::memcpy(restoreBytes + restoreLength, cap, n);
  restoreLength += n;
}

void RestoreFromSignal(int sig) {
  if (restoreLength) (void)!write(STDOUT_FILENO, restoreBytes, restoreLength);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios);
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = RestoreFromSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    sigaction(sig, &sa, nullptr);
}

// Text-mode colour numbers to the terminal's colours.
constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::string Utf8(wint_t ch) { return look::Utf8(static_cast<char32_t>(ch)); }

}  // namespace

CursesTerminal::CursesTerminal() {
  tcgetattr(STDIN_FILENO, &savedTermios);
  set_escdelay(25);
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  if (has_colors()) start_color();
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  EnableDragReports();
  if (const char* alt = Capability("kDN3")) altDown_ = key_defined(alt);
  AppendRestore("\033[?1000l\033[?1002l\033[?1006l");
  AppendRestore(Capability("sgr0"));
  AppendRestore(Capability("cnorm"));
  AppendRestore(Capability("rmkx"));
  AppendRestore(Capability("rmcup"));
  InstallSignalHandlers();
}

CursesTerminal::~CursesTerminal() {
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  std::fputs(kDragReportsOff, stdout);
  std::fflush(stdout);
}

// ncurses asks only for presses and releases (mode 1000); selecting text
// needs the motion while a button is held (1002), which tmux and xterm both
// send in the encoding already chosen and ncurses decodes as
// REPORT_MOUSE_POSITION. Sent after ncurses has sent its own mode, since
// whichever comes last is in force.
void CursesTerminal::EnableDragReports() {
  wrefresh(stdscr);
  std::fputs(kDragReportsOn, stdout);
  std::fflush(stdout);
}

plat::ScreenSize CursesTerminal::Size() const { return {COLS, LINES}; }

bool CursesTerminal::TooSmall() const { return COLS < kMinCols || LINES < kMinRows; }

int CursesTerminal::PairFor(int fore, int back) {
  if (!has_colors()) return 0;
  bool sixteen = COLORS >= 16;
  short f = sixteen ? kAnsi[fore] : kAnsi[fore] % 8, b = sixteen ? kAnsi[back] : kAnsi[back] % 8;
  int colours = sixteen ? 16 : 8;
  int pair = f * colours + b + 1;
  if (pair >= COLOR_PAIRS || pair >= static_cast<int>(pairsMade_.size())) return 0;
  if (!pairsMade_[static_cast<size_t>(pair)]) {
    init_pair(static_cast<short>(pair), f, b);
    pairsMade_[static_cast<size_t>(pair)] = true;
  }
  return pair;
}

void CursesTerminal::Paint(const look::Grid& grid, bool whole) {
  if (whole) clearok(stdscr, TRUE);
  bool fresh = whole || shown_.Cols() != grid.Cols() || shown_.Rows() != grid.Rows();
  bool bold8 = has_colors() && COLORS < 16;
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) {
      const look::Cell& cell = grid.At(r, c);
      if (!fresh && cell == shown_.At(r, c)) continue;
      wchar_t wch[2] = {static_cast<wchar_t>(cell.ch), 0};
      attr_t attr = bold8 && cell.fore >= 8 ? A_BOLD : A_NORMAL;
      cchar_t cc;
      setcchar(&cc, wch, attr, static_cast<short>(PairFor(cell.fore, cell.back)), nullptr);
      mvwadd_wch(stdscr, r, c, &cc);
    }
  shown_ = grid;
  bool show = grid.cursor.visible;
  if (show) wmove(stdscr, grid.cursor.row, grid.cursor.col);
  if (show != cursorShown_) {
    curs_set(show ? 1 : 0);
    cursorShown_ = show;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::PaintEnlargeRequest() {
  werase(stdscr);
  shown_ = look::Grid(0, 0);
  std::string text = "Please enlarge the terminal to " + std::to_string(kMinCols) + "x" +
                     std::to_string(kMinRows) + " (it is " + std::to_string(COLS) + "x" +
                     std::to_string(LINES) + ").";
  mvwaddnstr(stdscr, 0, 0, text.c_str(), COLS);
  if (cursorShown_) {
    curs_set(0);
    cursorShown_ = false;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::Bell() { beep(); }

namespace {

// What the terminal does not take is lost: there is nowhere to report it.
void WriteAll(std::string_view bytes) { plat::WriteAll(STDOUT_FILENO, bytes); }

void WriteCapability(const char* name) {
  if (const char* cap = Capability(name)) WriteAll(cap);
}

void WaitForEnter() {
  char ch;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &ch, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || ch == '\n' || ch == '\r') return;
  }
}

}  // namespace

plat::RunResult CursesTerminal::HandOver(const plat::ChildRun& run) {
  def_prog_mode();
  endwin();
  WriteAll(kDragReportsOff);
  struct termios shell;
  bool haveShell = tcgetattr(STDIN_FILENO, &shell) == 0;
  std::string banner;
  for (const std::string& line : run.banner) banner += line + "\n";
  WriteAll(banner);
  plat::RunResult result = plat::RunProgram(run.argv);
  // Debian's povray drawing into the terminal leaves it raw with the cursor
  // hidden; keys typed for it are not ours.
  if (haveShell) tcsetattr(STDIN_FILENO, TCSAFLUSH, &shell);
  WriteCapability("sgr0");
  WriteCapability("cnorm");
  if (result.Failed() && run.failureNote) {
    WriteAll("\n" + run.failureNote(result) + "\n");
    WaitForEnter();
  }
  reset_prog_mode();
  return result;
}

std::optional<look::Input> CursesTerminal::ReadEscape() {
  // A lone Esc, or the start of a sequence curses did not know: drop those.
  wtimeout(stdscr, 0);
  wint_t ch;
  int kind = wget_wch(stdscr, &ch);
  if (kind == ERR) {
    wtimeout(stdscr, -1);
    return look::Input::Press(look::Key::Escape);
  }
  if (kind == OK && (ch == '[' || ch == 'O')) {
    while (wget_wch(stdscr, &ch) == OK && !(ch >= 0x40 && ch <= 0x7E && ch != '[')) {
    }
  }
  wtimeout(stdscr, -1);
  return std::nullopt;
}

std::optional<look::Input> CursesTerminal::ReadMouse() {
  MEVENT ev;
  if (getmouse(&ev) != OK) return std::nullopt;
  using look::Mouse;
  auto at = [&](Mouse mouse) {
    look::Input in = look::Input::At(mouse, ev.y, ev.x);
    in.shift = (ev.bstate & BUTTON_SHIFT) != 0;
    return in;
  };
  if (ev.bstate & REPORT_MOUSE_POSITION) return at(Mouse::Drag);
  // curses reports a double click whose four reports came in one read as one
  // event; one spread over reads comes as two presses, told apart here (its
  // click interval would hold back every single press).
  if (ev.bstate & BUTTON1_DOUBLE_CLICKED) {
    clicks_.Forget();
    return at(Mouse::DoubleClick);
  }
  if (ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_TRIPLE_CLICKED)) {
    long now = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
    return at(clicks_.Press(ev.y, ev.x, now));
  }
  if (ev.bstate & BUTTON1_RELEASED) return at(Mouse::Release);
  if (ev.bstate & BUTTON4_PRESSED) return look::Input::At(Mouse::WheelUp, ev.y, ev.x);
#ifdef BUTTON5_PRESSED
  if (ev.bstate & BUTTON5_PRESSED) return look::Input::At(Mouse::WheelDown, ev.y, ev.x);
#endif
  return std::nullopt;
}

std::optional<look::Input> CursesTerminal::Read() {
  using look::Input;
  using look::Key;
  wint_t ch;
  int kind = wget_wch(stdscr, &ch);
  if (kind == ERR) return std::nullopt;
  if (kind == OK) {
    switch (ch) {
      case '\t': return Input::Press(Key::Tab);
      case '\r': case '\n': return Input::Press(Key::Enter);
      case 27: return ReadEscape();
      case 127: case 8: return Input::Press(Key::Backspace);
      default:
        if (ch < 32) return std::nullopt;
        return Input::Typed(Utf8(ch));
    }
  }
  if (altDown_ && static_cast<int>(ch) == altDown_) return Input::Press(Key::OpenList);
  switch (ch) {
    case KEY_BTAB: return Input::Press(Key::BackTab);
    case KEY_ENTER: return Input::Press(Key::Enter);
    case KEY_BACKSPACE: return Input::Press(Key::Backspace);
    case KEY_DC: return Input::Press(Key::Delete);
    case KEY_UP: return Input::Press(Key::Up);
    case KEY_DOWN: return Input::Press(Key::Down);
    case KEY_LEFT: return Input::Press(Key::Left);
    case KEY_RIGHT: return Input::Press(Key::Right);
    case KEY_SR: return Input::Press(Key::Up, true);
    case KEY_SF: return Input::Press(Key::Down, true);
    case KEY_SLEFT: return Input::Press(Key::Left, true);
    case KEY_SRIGHT: return Input::Press(Key::Right, true);
    case KEY_HOME: return Input::Press(Key::Home);
    case KEY_END: return Input::Press(Key::End);
    case KEY_SHOME: return Input::Press(Key::Home, true);
    case KEY_SEND: return Input::Press(Key::End, true);
    case KEY_PPAGE: return Input::Press(Key::PageUp);
    case KEY_NPAGE: return Input::Press(Key::PageDown);
    case KEY_SPREVIOUS: return Input::Press(Key::PageUp, true);
    case KEY_SNEXT: return Input::Press(Key::PageDown, true);
    case KEY_MOUSE: return ReadMouse();
    default:
      if (ch == KEY_F(4)) return Input::Press(Key::OpenList);
      return std::nullopt;
  }
}

}  // namespace terminal
