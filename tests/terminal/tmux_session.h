// Drives a program in a pseudo-terminal that tmux emulates, the way a person
// at that terminal would: keys, mouse clicks at screen cells, and reading
// back what the screen shows, colours included.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace term {

// Colour numbers: kDefaultColour, a palette index 0-255 (0-7 black, red,
// green, yellow, blue, magenta, cyan, white; 8-15 their bright variants), or
// kRgbColour | 0xRRGGBB for a direct colour.
constexpr int kDefaultColour = -1;
constexpr int kRgbColour = 1 << 24;

struct Cell {
  std::string ch = " ";  // UTF-8; empty for the right half of a wide character
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool bold = false;     // tmux keeps bold apart: bold yellow is fg 3 with bold
  bool reverse = false;  // fg and bg are as set, not swapped
  bool underline = false;
};

struct Pos {
  int row;
  int col;
  bool operator==(const Pos& o) const { return row == o.row && col == o.col; }
};

// Turns `capture-pane -p -e -N` output into rows x cols cells. tmux writes
// only changes of attributes and carries them over line ends. It leaves out
// the blank cells at the end of a line, even those cleared in a colour (EL,
// ED with bce); they read as blank with default colours. ncurses writes
// spaces instead when TERM has no bce, as tmux-256color has not.
std::vector<std::vector<Cell>> ParseCapture(const std::string& capture, int rows, int cols);

// How long a step may take before the test calls it a hang.
constexpr int kHangMs = 90000;

class TmuxSession {
 public:
  // Starts `command` (a /bin/sh script) in `workdir` on a tmux server of its
  // own, with no configuration read, in a window of exactly cols x rows with
  // no status line, TERM=term and LC_ALL=C.UTF-8. Throws std::runtime_error
  // when tmux cannot be started, with the server's exit and its own log.
  TmuxSession(std::string command, std::string workdir, int cols = 80, int rows = 25,
              std::string term = "tmux-256color");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The terminal's window changes size, as when a person drags its corner.
  void Resize(int cols, int rows);

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // Exactly Rows() lines with trailing blanks trimmed; line-drawing characters
  // read as their Unicode box-drawing forms.
  std::vector<std::string> Screen() const;
  std::vector<std::vector<Cell>> Cells() const;
  Cell CellAt(int row, int col) const;
  // Cell of the first occurrence of `text` on one line, searching row by row.
  std::optional<Pos> Find(const std::string& text) const;
  // The screen framed with row numbers, cursor and exit state, for messages.
  std::string Dump() const;

  // Space-separated tmux key names: "Tab", "Enter", "M-Down", "F4", "BTab".
  // Each call is one write, and returns once the program has read it (or
  // after 2 s), so that the next call is a read of its own, as a hand types.
  void Keys(const std::string& keyNames) const;
  void Type(const std::string& literal) const;

  // Mouse reports as a terminal sends them, in the encoding and mode the
  // program asked for. Each returns false, sending nothing, when the program
  // has not asked for mouse reports, as a real terminal would then stay
  // silent. A click is press and release in one write; a double click two
  // of them. A drag sends motion with the button held only when the program
  // asked for motion reports, and waits between press and release so that
  // the two are not taken for a click.
  bool Click(int row, int col) const;
  // A click whose release comes once the program has read the press, as a
  // quick hand's click often comes to a program that acts on the press.
  bool ClickInTwoWrites(int row, int col) const;
  bool DoubleClick(int row, int col) const;
  bool Drag(int fromRow, int fromCol, int toRow, int toCol) const;
  bool Wheel(int row, int col, bool up) const;

  // Polls every 20 ms; true as soon as pred holds, false on timeout. The
  // timeout bounds a hang, not a speed: a machine loaded by other builds, a
  // sanitizer build or a real povray run may take many seconds for a step.
  bool WaitFor(const std::function<bool(const TmuxSession&)>& pred, int timeoutMs = kHangMs) const;
  bool WaitForText(const std::string& text, int timeoutMs = kHangMs) const;

  // The program has ended; the screen, cursor included, stays as it left it.
  bool Exited() const;
  // Exit status, 128 + signal number when killed by a signal, -1 while running.
  int ExitStatus() const;

  bool CursorVisible() const;
  Pos CursorPos() const;
  bool AlternateScreenOn() const;
  // The modes a program may leave behind, as tmux keeps them: "alternate
  // screen, cursor shown, insert, wrap, origin, scroll region's top and
  // bottom row", "0 1 0 1 0 0 24" in a fresh pane of 25 rows.
  std::string TerminalModes() const;
  // Whether the program has asked for mouse reports or marked pastes.
  bool MouseReportsOn() const;
  bool BracketedPasteOn() const;
  // The window title the program set (tmux's pane title).
  std::string Title() const;
  // The terminal device the program writes to, as another program may write to it too.
  std::string Tty() const;

  // Pastes text as a terminal does: marked as a paste when `marked` and the
  // program asked for that, else as bare bytes in one write; returns once
  // the program has read it, as Keys does, so that the next write is a read
  // of its own.
  void Paste(const std::string& text, bool marked = true) const;
  // From now on every byte the program writes is appended to the file.
  void RecordOutput(const std::string& path) const;

 private:
  enum class MouseAction { kPress, kRelease, kMotion, kWheelUp, kWheelDown };
  struct MouseEvent {
    MouseAction action;
    Pos at;
  };
  struct MouseMode {
    bool sgr;     // ESC [ < b ; x ; y M/m rather than ESC [ M b x y
    bool utf8;    // coordinates past 95 as UTF-8
    bool motion;  // reports motion while a button is held
  };

  std::string Tmux(std::vector<std::string> args) const;
  std::string Format(const std::string& format) const;
  void StartServer();
  // False once the server has ended; serverEnd_ then says how.
  bool ServerRunning() const;
  void StopServer();
  // How the server ended and the tails of its logs, for failure messages.
  std::string ServerLog() const;
  std::string StatusFile() const;
  void RemoveFiles() const;
  std::optional<MouseMode> RequestedMouseMode() const;
  void SendMouse(const MouseMode& mode, const std::vector<MouseEvent>& events) const;
  void WaitUntilInputTaken() const;

  int cols_;
  int rows_;
  std::string dir_;
  std::string socket_;  // a server of our own: parallel tests and the user's tmux stay apart
  mutable pid_t server_ = -1;
  mutable std::string serverEnd_;
  mutable int paneTty_ = -1;  // read only for how much input the program has not taken
};

}  // namespace term
