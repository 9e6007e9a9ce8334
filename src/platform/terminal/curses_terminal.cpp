#include "platform/terminal/curses_terminal.h"

#include <curses.h>
#include <signal.h>
#include <term.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/hand_over.h"
#include "platform/terminal/locale_text.h"
#include "platform/terminal/pictures.h"
#include "platform/terminal/signals.h"

namespace terminal {

namespace {

constexpr int kMinCols = 80, kMinRows = 24;

// Button presses, releases and motion while a button is held, reported in
// the SGR encoding where the terminal knows it (X10 otherwise, which the
// decoder reads too); and pastes marked as such.
constexpr std::string_view kModesOn = "\033[?1002h\033[?1006h\033[?2004h";
// Every mouse mode, bracketed paste, focus reports and the keyboard modes
// that change what Tab and Enter send, off: also those a child turned on.
constexpr std::string_view kModesOff =
    "\033[?2004l\033[?1006l\033[?1015l\033[?1005l\033[?1003l\033[?1002l\033[?1000l\033[?1004l"
    "\033[>4m\033[=0;1u";

std::string CapabilityText(const char* name) {
  const char* cap = Capability(name);
  return cap ? cap : "";
}

void WriteModesOn() {
  WriteCapability("smkx");
  WriteAll(kModesOn);
}

// Curses' one screen, freed at the end with its caches: leak checkers then
// see nothing of curses left.
SCREEN* screen = nullptr;

// COLORTERM=truecolor or 24bit: the terminal takes 24-bit colours.
bool TakesDirectColour() {
  const char* colourTerm = std::getenv("COLORTERM");
  std::string_view says = colourTerm ? colourTerm : "";
  return says == "truecolor" || says == "24bit";
}

// A terminal of 24-bit colours has xterm's 256 too: where TERM's
// description has fewer, its 256-colour form, where one is installed,
// lets curses send them.
SCREEN* StartCurses() {
  const char* type = std::getenv("TERM");
  int err;
  if (type && TakesDirectColour() && setupterm(type, STDOUT_FILENO, &err) == OK) {
    bool fewer = NumberCapability("colors") < 256;
    del_curterm(cur_term);
    if (fewer) {
      std::string wider = std::string(type) + "-256color";
      if (SCREEN* s = newterm(wider.c_str(), stdout, stdin)) return s;
    }
  }
  return newterm(nullptr, stdout, stdin);
}

look::Depth ColourDepth() {
  const char* noColor = std::getenv("NO_COLOR");
  look::Depth depth = look::DepthFor(has_colors() ? NumberCapability("colors") : 0, noColor ? noColor : "");
  if (depth == look::Depth::None) return depth;
  start_color();
  // The terminal's own colours between frames: curses then resets to them
  // with fewer bytes after each frame.
  use_default_colors();
  return depth;
}

}  // namespace

CursesTerminal::CursesTerminal() : utf8_(Utf8Locale()), input_(utf8_) {
  KeepShellSettings();
  // Before curses starts: finding a stop handler of ours, curses leaves
  // SIGTSTP alone, where it would otherwise swap it out and back around
  // every frame it sends.
  InstallSignalHandlers();
  screen = StartCurses();
  if (!screen) {
    std::fprintf(stderr, "orvalent: cannot start curses on this terminal.\n");
    std::exit(EXIT_FAILURE);
  }
  // raw() also turns the terminal's XON/XOFF flow control (IXON) off, so
  // Ctrl-S and Ctrl-Q come as keys instead of stopping the output.
  raw();
  noecho();
  nonl();
  // The event loop reads all that waits before it paints: curses need not
  // look for typing ahead while it sends a frame.
  typeahead(-1);
  painter_.emplace(ColourDepth(), utf8_);
  input_.AddNamedKeys();
  PrepareRestore(std::string(kModesOff) + CapabilityText("rmkx"), CapabilityText("sgr0") + CapabilityText("cnorm"),
                 CapabilityText("rmcup"));
  // Until curses has once been left and resumed, it sends each cursor move
  // on its own, as it must for a program that uses it only to move the
  // cursor: once in its running state, a frame goes out in one write. The
  // terminal stays in our mode meanwhile, so that nothing typed is echoed.
  def_prog_mode();
  endwin();
  reset_prog_mode();
  WriteModesOn();
}

CursesTerminal::~CursesTerminal() {
  WriteModesOff();
  curs_set(1);
  endwin();
  RestoreShellFlags();
  delscreen(screen);
  CloseSignalPipe();
  // A click's release or keys typed after the last one we read are not the shell's.
  tcflush(STDIN_FILENO, TCIFLUSH);
}

plat::ScreenSize CursesTerminal::Size() const { return {COLS, LINES}; }

bool CursesTerminal::TooSmall() const { return COLS < kMinCols || LINES < kMinRows; }

void CursesTerminal::PaintEnlargeRequest() {
  painter_->PaintLine("Please enlarge the terminal to " + std::to_string(kMinCols) + "x" +
                      std::to_string(kMinRows) + " (it is " + std::to_string(COLS) + "x" +
                      std::to_string(LINES) + ").");
}

void CursesTerminal::Bell() { beep(); }

void CursesTerminal::UpdateSize() {
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
  painter_->Forget();
}

// Our own settings again, after the terminal was another program's or the shell's.
void CursesTerminal::TakeBack() {
  reset_prog_mode();
  WriteModesOn();
  UpdateSize();
}

bool CursesTerminal::TakeSignals() {
  bool any = false;
  while (std::optional<int> sig = TakeSignal()) {
    any = true;
    // Continued after a stop we did not make ourselves: the shell has put
    // its own settings on the terminal meanwhile.
    if (*sig == SIGTSTP) Suspend();
    else if (*sig == SIGCONT) TakeBack();
    else UpdateSize();
  }
  return any;
}

void CursesTerminal::Redraw() {
  WriteModesOn();
  painter_->Forget();
}

// What was typed for the panel is dropped, so that the shell's mode does not
// echo it, nor a child read it.
void CursesTerminal::GiveBack() {
  def_prog_mode();
  WriteModesOff();
  tcflush(STDIN_FILENO, TCIFLUSH);
  endwin();
}

void CursesTerminal::Suspend() {
  GiveBack();
  StopTheJob();
  TakeBack();
}

std::vector<look::Input> CursesTerminal::ReadBatch(int timeoutMs) {
  for (;;) {
    if (std::optional<std::vector<look::Input>> inputs = input_.Read(timeoutMs)) return *inputs;
    if (TakeSignals()) return {};
  }
}

plat::TerminalKind CursesTerminal::PictureKind() {
  plat::TerminalKind kind;
  if (painter_->Depth() == look::Depth::None) kind.depth = plat::ColourDepth::None;
  else if (TakesDirectColour()) kind.depth = plat::ColourDepth::Direct;
  else if (COLORS >= 256) kind.depth = plat::ColourDepth::Indexed256;
  else if (COLORS >= 16) kind.depth = plat::ColourDepth::Sixteen;
  else kind.depth = plat::ColourDepth::Eight;
  kind.utf8 = utf8_;
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
      ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row) {
    kind.cellWidth = ws.ws_xpixel / ws.ws_col;
    kind.cellHeight = ws.ws_ypixel / ws.ws_row;
  }
  if (!graphics_) {
    GraphicsAnswer answer = AskGraphics();
    input_.Keep(answer.typedMeanwhile);
    graphics_ = answer.graphics;
  }
  kind.graphics = *graphics_;
  return kind;
}

void CursesTerminal::PaintPicture(const plat::Picture& picture, plat::ColourDepth depth) {
  painter_->HideCursor();
  WriteAll(PictureBytes(picture, depth, COLS, LINES));
  painter_->Forget();
}

plat::ChildRunEnd CursesTerminal::HandOver(const plat::ChildRun& run) {
  GiveBack();
  plat::ChildRunEnd end = RunOnShellTerminal(run);
  TakeBack();
  return end;
}

}  // namespace terminal
