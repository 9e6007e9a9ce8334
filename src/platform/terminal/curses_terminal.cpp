#include "platform/terminal/curses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/files.h"
#include "platform/process/command.h"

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

// A child that ignores the signal that ends the panel gets this long, then
// SIGKILL.
constexpr int kChildGraceMs = 3000;

// What puts the terminal back, prepared beforehand so that a signal handler
// can use it without calling into curses: all of it while the panel has the
// terminal, only the modes while a child has it.
struct termios shellTermios;
int shellFlags = 0;
char restoreBytes[512];
size_t restoreLength = 0, modesLength = 0;
volatile sig_atomic_t handedOver = 0;
int signalPipe[2] = {-1, -1};

// A string capability of the terminal, or null when it has none.
// A capability's text without its delays ("$<5>", "$<2*/>"): only the
// library's own output turns them into waiting; written as they stand, they
// show on the screen.
std::string WithoutDelays(std::string_view cap) {
  std::string out;
  for (size_t i = 0; i < cap.size();) {
    if (cap.compare(i, 2, "$<") == 0) {
      size_t end = cap.find_first_not_of("0123456789.*/", i + 2);
      if (end != std::string_view::npos && end > i + 2 && cap[end] == '>') {
        i = end + 1;
        continue;
      }
    }
    out += cap[i++];
  }
  return out;
}

const char* Capability(const char* name) {
  static std::map<std::string, std::optional<std::string>, std::less<>> kept;
  auto at = kept.find(std::string_view(name));
  if (at == kept.end()) {
    const char* cap = tigetstr(name);
    std::optional<std::string> text;
    if (cap && cap != reinterpret_cast<const char*>(-1)) text = WithoutDelays(cap);
    at = kept.emplace(name, std::move(text)).first;
  }
  return at->second ? at->second->c_str() : nullptr;
}

void AppendRestore(std::string_view bytes) {
  if (restoreLength + bytes.size() >= sizeof restoreBytes) return;
  std::memcpy(restoreBytes + restoreLength, bytes.data(), bytes.size());
  restoreLength += bytes.size();
}

void AppendRestore(const char* cap) {
  if (cap) AppendRestore(std::string_view(cap));
}

void Sleep(long ms) {
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// Only async-signal-safe calls from here on.
void EndFromSignal(int sig) {
  if (sig == SIGTERM || sig == SIGHUP) {
    // The program that has the terminal ends first, so that nothing goes on
    // writing into the shell's terminal.
    pid_t child = plat::RunningChild();
    if (child > 0) {
      kill(child, sig);
      auto waitFor = [child](int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
          if (waitpid(child, nullptr, WNOHANG) != 0) return true;
          Sleep(10);
        }
        return false;
      };
      if (!waitFor(kChildGraceMs)) {
        kill(child, SIGKILL);
        waitFor(kChildGraceMs);
      }
    }
  }
  (void)!write(STDOUT_FILENO, restoreBytes, handedOver ? modesLength : restoreLength);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &shellTermios);
  fcntl(STDIN_FILENO, F_SETFL, shellFlags);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Ctrl-C and Ctrl-\ make signals only while the terminal is in the shell's
// mode, between a run and the panel or after a stop: keys typed then end
// nothing. Sent by kill, they end the panel.
void EndUnlessTyped(int sig, siginfo_t* info, void*) {
  if (info->si_code == SI_KERNEL) return;
  EndFromSignal(sig);
}

// Noted for the event loop, which acts on it between events.
void NoteSignal(int sig) {
  int saved = errno;
  unsigned char b = static_cast<unsigned char>(sig);
  (void)!write(signalPipe[1], &b, 1);
  errno = saved;
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = handler == NoteSignal ? SA_RESTART : SA_ONSTACK;
  sigaction(sig, &sa, nullptr);
}

void InstallSignalHandlers() {
  // A crash from a stack overflow still gives the terminal back.
  static char altStack[1 << 16];
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof altStack;
  sigaltstack(&stack, nullptr);
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Handle(sig, EndFromSignal);
  for (int sig : {SIGINT, SIGQUIT}) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = EndUnlessTyped;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(sig, &sa, nullptr);
  }
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) Handle(sig, NoteSignal);
}

// What the terminal does not take is lost: there is nowhere to report it.
void WriteAll(std::string_view bytes) { plat::WriteAll(STDOUT_FILENO, bytes); }

void WriteCapability(const char* name) {
  if (const char* cap = Capability(name)) WriteAll(cap);
}

// SIGTSTP with its default action while it lives: a stop stops this
// process with the rest of its job, without a word from us.
class StopsWithTheJob {
 public:
  StopsWithTheJob() {
    struct sigaction stop;
    std::memset(&stop, 0, sizeof stop);
    stop.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &stop, &ours_);
  }
  ~StopsWithTheJob() { sigaction(SIGTSTP, &ours_, nullptr); }
  StopsWithTheJob(const StopsWithTheJob&) = delete;
  StopsWithTheJob& operator=(const StopsWithTheJob&) = delete;

 private:
  struct sigaction ours_;
};

// The whole job stops, as Ctrl-Z stops it in the shell, and goes on when
// the shell continues it with its own settings on the terminal. In a
// process group that no shell watches, the system discards the stop and we
// go on at once.
void StopTheJob() {
  {
    StopsWithTheJob stops;
    kill(0, SIGTSTP);
  }
  tcgetattr(STDIN_FILENO, &shellTermios);
}

void WriteModes(bool on) {
  if (on) {
    WriteCapability("smkx");
    WriteAll(kModesOn);
  } else {
    WriteAll(std::string_view(restoreBytes, modesLength));
  }
}

// Text-mode colour numbers to the terminal's colours.
constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The line-drawing characters of the look in the terminal's own line-drawing
// set, for locales without them; 0 for any other character.
chtype LineDrawing(char32_t ch) {
  switch (ch) {
    case U'─': case U'═': return ACS_HLINE;
    case U'│': case U'║': return ACS_VLINE;
    case U'┌': case U'╔': return ACS_ULCORNER;
    case U'┐': case U'╗': return ACS_URCORNER;
    case U'└': case U'╚': return ACS_LLCORNER;
    case U'┘': case U'╝': return ACS_LRCORNER;
    case U'▲': return ACS_UARROW;
    case U'▼': return ACS_DARROW;
    case U'◄': return ACS_LARROW;
    case U'►': return ACS_RARROW;
    case U'░': return ACS_CKBOARD;
    case U'█': return ACS_BLOCK;
    case U'•': return ACS_BULLET;
    default: return 0;
  }
}

// A character the locale can write in one cell; '?' stands in for others.
wchar_t InLocale(char32_t ch) {
  if (ch < 0x80) return static_cast<wchar_t>(ch);
  char buf[MB_LEN_MAX];
  std::mbstate_t state{};
  if (std::wcrtomb(buf, static_cast<wchar_t>(ch), &state) == static_cast<size_t>(-1) ||
      wcwidth(static_cast<wchar_t>(ch)) != 1)
    return L'?';
  return static_cast<wchar_t>(ch);
}

char32_t LocaleByte(unsigned char byte) {
  wint_t wc = btowc(byte);
  return wc == WEOF ? 0 : static_cast<char32_t>(wc);
}

bool Utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// The keys whose sequences the terminal's description names.
struct NamedKey {
  const char* cap;
  look::Key key;
  bool shift;
};
constexpr NamedKey kNamedKeys[] = {
    {"kcuu1", look::Key::Up, false},      {"kcud1", look::Key::Down, false},
    {"kcub1", look::Key::Left, false},    {"kcuf1", look::Key::Right, false},
    {"khome", look::Key::Home, false},    {"kend", look::Key::End, false},
    {"kpp", look::Key::PageUp, false},    {"knp", look::Key::PageDown, false},
    {"kdch1", look::Key::Delete, false},  {"kcbt", look::Key::BackTab, false},
    {"kent", look::Key::Enter, false},    {"kf1", look::Key::Help, false},
    {"kf4", look::Key::OpenList, false},  {"kDN3", look::Key::OpenList, false},
    {"kri", look::Key::Up, true},         {"kind", look::Key::Down, true},
    {"kLFT", look::Key::Left, true},      {"kRIT", look::Key::Right, true},
    {"kHOM", look::Key::Home, true},      {"kEND", look::Key::End, true},
    {"kPRV", look::Key::PageUp, true},    {"kNXT", look::Key::PageDown, true},
};

}  // namespace

CursesTerminal::CursesTerminal() : utf8_(Utf8Locale()), decoder_(utf8_, LocaleByte) {
  tcgetattr(STDIN_FILENO, &shellTermios);
  shellFlags = fcntl(STDIN_FILENO, F_GETFL);
  pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK);
  initscr();
  // raw() also turns the terminal's XON/XOFF flow control (IXON) off, so
  // Ctrl-S and Ctrl-Q come as keys instead of stopping the output.
  raw();
  noecho();
  nonl();
  if (has_colors()) {
    start_color();
    // The terminal's own colours between frames: curses then resets to them
    // with fewer bytes after each frame.
    use_default_colors();
    depth_ = COLORS >= 16 ? look::Depth::Sixteen : look::Depth::Eight;
  }
  for (const NamedKey& k : kNamedKeys)
    if (const char* seq = Capability(k.cap)) decoder_.AddSequence(seq, look::Input::Press(k.key, k.shift));
  AppendRestore(kModesOff);
  AppendRestore(Capability("rmkx"));
  modesLength = restoreLength;
  AppendRestore(Capability("sgr0"));
  AppendRestore(Capability("cnorm"));
  AppendRestore(Capability("rmcup"));
  InstallSignalHandlers();
  WriteModes(true);
}

CursesTerminal::~CursesTerminal() {
  WriteModes(false);
  curs_set(1);
  endwin();
  fcntl(STDIN_FILENO, F_SETFL, shellFlags);
}

plat::ScreenSize CursesTerminal::Size() const { return {COLS, LINES}; }

bool CursesTerminal::TooSmall() const { return COLS < kMinCols || LINES < kMinRows; }

int CursesTerminal::PairFor(const look::ShownLook& look) {
  if (depth_ == look::Depth::None) return 0;
  int colours = depth_ == look::Depth::Sixteen ? 16 : 8;
  short f = kAnsi[look.fore], b = kAnsi[look.back];
  int pair = f * colours + b + 1;
  if (pair >= COLOR_PAIRS || pair >= static_cast<int>(pairsMade_.size())) return 0;
  if (!pairsMade_[static_cast<size_t>(pair)]) {
    init_pair(static_cast<short>(pair), f, b);
    pairsMade_[static_cast<size_t>(pair)] = true;
  }
  return pair;
}

void CursesTerminal::Paint(const look::Grid& grid, bool whole) {
  whole = whole || wholeNext_;
  wholeNext_ = false;
  if (whole) clearok(stdscr, TRUE);
  bool fresh = whole || shown_.Cols() != grid.Cols() || shown_.Rows() != grid.Rows();
  if (fresh) shown_ = look::Grid(grid.Cols(), grid.Rows());
  for (int r = 0; r < grid.Rows(); ++r) {
    if (!fresh && grid.SameRow(r, shown_)) continue;
    for (int c = 0; c < grid.Cols(); ++c) {
      look::Cell cell = grid.At(r, c);
      // With colours, standing out is colour alone: nothing more to send.
      if (depth_ != look::Depth::None) cell.standout = look::Cell::Plain;
      std::u32string marks = grid.Marks(r, c);
      if (!fresh && cell == shown_.At(r, c) && marks == shown_.Marks(r, c)) continue;
      shown_.CopyCell(grid, r, c);
      shown_.Put(r, c, cell);
      // The wide character to the left covers this cell, where the locale
      // can write it.
      if (cell.part == look::Cell::WideRight && utf8_) continue;
      look::ShownLook shown = look::InDepth(cell, depth_);
      attr_t attr = A_NORMAL;
      if (shown.bold) attr |= A_BOLD;
      if (shown.reverse) attr |= A_REVERSE;
      if (shown.underline) attr |= A_UNDERLINE;
      short pair = static_cast<short>(PairFor(shown));
      wchar_t wch[CCHARW_MAX + 1] = {};
      if (chtype line = utf8_ ? 0 : LineDrawing(cell.ch)) {
        wch[0] = static_cast<wchar_t>(line & A_CHARTEXT);
        attr |= line & A_ATTRIBUTES;
      } else if (utf8_) {
        wch[0] = static_cast<wchar_t>(cell.ch);
        for (size_t k = 0; k < marks.size() && k + 1 < CCHARW_MAX; ++k)
          wch[k + 1] = static_cast<wchar_t>(marks[k]);
      } else {
        wch[0] = InLocale(cell.ch);
      }
      cchar_t cc;
      setcchar(&cc, wch, attr, pair, nullptr);
      mvwadd_wch(stdscr, r, c, &cc);
    }
  }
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

std::string Printable(std::string_view utf8) {
  bool inUtf8 = Utf8Locale();
  std::string out;
  for (char32_t ch : look::ShownChars(utf8)) {
    if (inUtf8) {
      out += look::Utf8(ch);
      continue;
    }
    char buf[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t n = std::wcrtomb(buf, InLocale(ch), &state);
    out.append(buf, n == static_cast<size_t>(-1) ? 0 : n);
  }
  return out;
}

void CursesTerminal::UpdateSize() {
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
  wholeNext_ = true;
}

// Our own settings again, after the terminal was another program's or the shell's.
void CursesTerminal::TakeBack() {
  reset_prog_mode();
  WriteModes(true);
  UpdateSize();
}

bool CursesTerminal::TakeSignals() {
  bool any = false;
  unsigned char sig;
  while (read(signalPipe[0], &sig, 1) == 1) {
    any = true;
    // Continued after a stop we did not make ourselves: the shell has put
    // its own settings on the terminal meanwhile.
    if (sig == SIGTSTP) Suspend();
    else if (sig == SIGCONT) TakeBack();
    else UpdateSize();
  }
  return any;
}

void CursesTerminal::Redraw() {
  WriteModes(true);
  wholeNext_ = true;
}

void CursesTerminal::GiveBack() {
  def_prog_mode();
  WriteModes(false);
  endwin();
}

void CursesTerminal::Suspend() {
  GiveBack();
  StopTheJob();
  TakeBack();
}

std::vector<look::Input> CursesTerminal::ReadBatch() {
  if (!typedMeanwhile_.empty()) return std::exchange(typedMeanwhile_, {});
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    int ready = poll(fds, 2, decoder_.WaitMs());
    if (ready < 0) {
      if (errno == EINTR) continue;
      raise(SIGHUP);
    }
    if (ready == 0) {
      std::vector<look::Input> late = decoder_.Timeout();
      if (!late.empty()) return late;
      continue;
    }
    if ((fds[1].revents & POLLIN) && TakeSignals()) return {};
    if (!fds[0].revents) continue;
    // Everything that arrived together, so that a burst of keys is handled
    // before the next frame is drawn.
    std::string bytes;
    char buf[4096];
    for (;;) {
      ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) break;
      // The terminal has gone: as when it hangs up.
      if (n <= 0) raise(SIGHUP);
      bytes.append(buf, static_cast<size_t>(n));
      pollfd more = {STDIN_FILENO, POLLIN, 0};
      if (bytes.size() >= (1u << 16) || poll(&more, 1, 0) <= 0) break;
    }
    std::vector<look::Input> inputs = decoder_.Feed(bytes);
    if (!inputs.empty()) return inputs;
  }
}

namespace {

// A kitty graphics query, then the primary device attributes, which every
// terminal answers (tmux itself): once that answer is in, the other has
// come too if it ever will.
constexpr std::string_view kGraphicsQuery = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\\033[c";
constexpr int kQueryWaitMs = 300;

// Takes the answer that begins with `start` and ends with `end` out of the
// bytes; what it held, or none.
std::optional<std::string> TakeAnswer(std::string& bytes, std::string_view start, std::string_view end) {
  size_t at = bytes.find(start);
  if (at == std::string::npos) return std::nullopt;
  size_t stop = bytes.find(end, at + start.size());
  if (stop == std::string::npos) return std::nullopt;
  std::string inside = bytes.substr(at + start.size(), stop - at - start.size());
  bytes.erase(at, stop + end.size() - at);
  return inside;
}

// The device attributes answer "\033[?62;4;22c": 4 is sixel graphics.
bool HasSixel(const std::string& attributes) {
  std::string list = ";" + attributes + ";";
  return list.find(";4;") != std::string::npos;
}

// The terminal's own name of a colour as a setaf/setab parameter, or the
// SGR of a direct colour.
std::string ColourBytes(bool back, int colour, plat::ColourDepth depth) {
  if (colour < 0) return "";
  if (depth == plat::ColourDepth::Direct)
    return "\033[" + std::string(back ? "48" : "38") + ";2;" + std::to_string((colour >> 16) & 255) +
           ";" + std::to_string((colour >> 8) & 255) + ";" + std::to_string(colour & 255) + "m";
  const char* cap = Capability(back ? "setab" : "setaf");
  return cap ? tiparm(cap, colour) : "";
}

std::string MoveTo(int row, int col) {
  const char* cup = Capability("cup");
  return cup ? tiparm(cup, row, col) : "";
}

}  // namespace

plat::Graphics CursesTerminal::AskGraphics() {
  WriteAll(kGraphicsQuery);
  std::string bytes;
  std::optional<std::string> attributes;
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (waited >= kQueryWaitMs) break;
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&fd, 1, static_cast<int>(kQueryWaitMs - waited));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[512];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if ((attributes = TakeAnswer(bytes, "\033[?", "c"))) break;
  }
  std::optional<std::string> kitty = TakeAnswer(bytes, "\033_G", "\033\\");
  typedMeanwhile_ = decoder_.Feed(bytes);
  if (kitty && kitty->find(";OK") != std::string::npos) return plat::Graphics::Kitty;
  if (attributes && HasSixel(*attributes)) return plat::Graphics::Sixel;
  return plat::Graphics::None;
}

plat::TerminalKind CursesTerminal::PictureKind() {
  plat::TerminalKind kind;
  const char* colourTerm = std::getenv("COLORTERM");
  std::string_view direct = colourTerm ? colourTerm : "";
  if (!has_colors()) kind.depth = plat::ColourDepth::None;
  else if (direct == "truecolor" || direct == "24bit") kind.depth = plat::ColourDepth::Direct;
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
  if (!graphics_) graphics_ = AskGraphics();
  kind.graphics = *graphics_;
  return kind;
}

void CursesTerminal::PaintPicture(const plat::Picture& picture, plat::ColourDepth depth) {
  if (cursorShown_) {
    curs_set(0);
    cursorShown_ = false;
  }
  const char* sgr0 = Capability("sgr0");
  std::string out;
  if (const char* clear = Capability("clear")) out += clear;
  if (!picture.graphics.empty()) {
    out += MoveTo(picture.top, picture.left) + picture.graphics;
  } else {
    for (int r = 0; r < picture.rows; ++r) {
      out += MoveTo(picture.top + r, picture.left);
      int fore = -1, back = -1;
      for (int c = 0; c < picture.cols; ++c) {
        const plat::PictureCell& cell = picture.At(r, c);
        if (cell.fore != fore || cell.back != back || c == 0) {
          if (sgr0) out += sgr0;
          out += ColourBytes(false, cell.fore, depth) + ColourBytes(true, cell.back, depth);
          fore = cell.fore;
          back = cell.back;
        }
        out += Printable(look::Utf8(cell.ch));
      }
      if (sgr0) out += sgr0;
    }
  }
  std::string caption = picture.caption.substr(0, static_cast<size_t>(std::max(COLS - 1, 0)));
  out += MoveTo(LINES - 1, 0) + Printable(caption);
  WriteAll(out);
  shown_ = look::Grid(0, 0);
  wholeNext_ = true;
}

namespace {

// A lone Esc, not the start of a key's sequence: nothing follows it at once.
bool LoneEscape() {
  pollfd more = {STDIN_FILENO, POLLIN, 0};
  if (poll(&more, 1, 50) <= 0) return true;
  char rest[64];
  while (poll(&more, 1, 10) > 0 && read(STDIN_FILENO, rest, sizeof rest) > 0) {
  }
  return false;
}

// After a failed run; true for Esc where it stops the rest of the batch (after
// the last run it returns as Enter does). Ctrl-C and Ctrl-\ are answers
// too: the batch goes on.
bool WaitForEnter(const struct termios& shell, bool escStops) {
  struct termios keys = shell;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  char ch;
  bool stop = false;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &ch, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0 || ch == '\n' || ch == '\r' || ch == '\x03' || ch == '\x1c' || ch == '\x04') break;
    if (ch == '\x1b' && LoneEscape()) {
      stop = escStops;
      break;
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &shell);
  return stop;
}

}  // namespace

plat::ChildRunEnd CursesTerminal::HandOver(const plat::ChildRun& run) {
  GiveBack();
  handedOver = 1;
  struct termios shell;
  bool haveShell = tcgetattr(STDIN_FILENO, &shell) == 0;
  // A new batch starts on a clear screen: no line of the last one is taken for this one's.
  std::string banner = run.newBatch && Capability("clear") ? Capability("clear") : "";
  for (const std::string& line : run.banner) banner += Printable(line) + "\n";
  WriteAll(banner);
  // The tracer on a terminal of ours that we relay: ^Z in it stops only the
  // tracer, in its own session; we follow, so that the whole job stops as
  // the shell's Ctrl-Z would stop it, and go on with it on fg.
  plat::Relay relay;
  relay.terminal = STDIN_FILENO;
  relay.output = STDOUT_FILENO;
  relay.stopped = [] { StopTheJob(); };
  if (run.progressRow)
    relay.bottomRow = [&run](std::string_view text) { return Printable(run.progressRow(text)); };
  plat::ChildRunEnd end;
  plat::RunResult& result = end.result;
  result = plat::RunProgram(run.argv, relay);
  if (run.ended) run.ended(result);
  // Debian's povray drawing into the terminal leaves it raw with the cursor
  // hidden; a child may leave its input non-blocking or the mouse on. Keys
  // typed for it are not ours.
  if (haveShell) tcsetattr(STDIN_FILENO, TCSAFLUSH, &shell);
  fcntl(STDIN_FILENO, F_SETFL, shellFlags);
  WriteCapability("sgr0");
  WriteCapability("cnorm");
  WriteModes(false);
  if (result.Failed() && run.failureNote) {
    std::string note = "\n";
    for (const std::string& line : run.failureNote(result)) note += Printable(line) + "\n";
    WriteAll(note);
    end.restStopped = WaitForEnter(haveShell ? shell : shellTermios, run.stopsRest);
  }
  handedOver = 0;
  TakeBack();
  return end;
}

}  // namespace terminal
