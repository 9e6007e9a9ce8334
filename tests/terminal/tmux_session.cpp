#include "tmux_session.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace term {
namespace {

// ---- Running tmux ----

struct Result {
  int status;
  std::string out;
  std::string err;
};

// The tmux client and, through the server it starts, the program get a
// UTF-8 locale whatever the test runner has, and no trace of a tmux the
// tests might be running inside.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    if (var.rfind("TMUX=", 0) == 0 || var.rfind("TMUX_PANE=", 0) == 0 ||
        var.rfind("LC_ALL=", 0) == 0)
      continue;
    env.push_back(var);
  }
  env.push_back("LC_ALL=C.UTF-8");
  return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Every child starts with no signal blocked and every signal at its
// default, whatever the test runner left (nohup, an ignored SIGCHLD).
struct SpawnAttributes {
  explicit SpawnAttributes(short flags) {
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
  posix_spawnattr_t attr;
};

// posix_spawn rather than fork: tests may run threads, and a forked child
// of a threaded process may only call async-signal-safe functions. Standard
// input is /dev/null; `cwd`, when given, is where the child starts.
pid_t Spawn(std::vector<std::string> argv, int out, int err, short flags = 0,
            const std::string& cwd = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  SpawnAttributes attributes(flags);
  std::vector<std::string> env = ChildEnvironment();
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes.attr, CStrings(argv).data(),
                        CStrings(env).data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot run " + argv[0] + ": " + strerror(rc));
  return pid;
}

Result Run(std::vector<std::string> argv) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe: " + std::string(strerror(errno)));
  pid_t pid;
  try {
    pid = Spawn(std::move(argv), out[1], err[1]);
  } catch (...) {
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    throw;
  }
  close(out[1]);
  close(err[1]);
  Result result{-1, "", ""};
  // Both pipes drained together: a large capture must not block tmux on a
  // full stdout while we wait on stderr.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, n);
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// A send-keys command that hands `bytes` to the program unchanged.
std::vector<std::string> SendBytes(const std::string& bytes) {
  std::vector<std::string> args = {"send-keys", "-H"};
  for (unsigned char b : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.push_back(hex);
  }
  return args;
}

// The session's directory holds the server's socket, whose whole path must
// fit in sun_path (107 bytes and the NUL); a TMPDIR too deep for that gives
// way to /tmp.
std::string SessionDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = tmp && *tmp ? tmp : "/tmp";
  const std::string name = "/orvalent-tmux-XXXXXX", socket = "/socket";
  if (root.size() + name.size() + socket.size() >= sizeof(sockaddr_un{}.sun_path)) root = "/tmp";
  std::string pattern = root + name;
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("mkdtemp " + pattern + ": " + std::string(strerror(errno)));
  return pattern;
}

bool Listening(const std::string& socketPath) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "stopped";
}

// The last lines of a file, for a failure message.
std::string Tail(const std::string& path, size_t lines) {
  std::ifstream in(path);
  std::deque<std::string> last;
  for (std::string line; std::getline(in, line);) {
    last.push_back(line);
    if (last.size() > lines) last.pop_front();
  }
  std::string out;
  for (const std::string& line : last) out += line + "\n";
  return out;
}

// ---- Reading the capture ----

// tmux shows the VT100 line-drawing set as the plain letters between SO and
// SI; a person sees these.
const std::map<char, std::string>& LineDrawing() {
  static const std::map<char, std::string> table = {
      {'j', "┘"}, {'k', "┐"}, {'l', "┌"}, {'m', "└"}, {'n', "┼"}, {'q', "─"},
      {'t', "├"}, {'u', "┤"}, {'v', "┴"}, {'w', "┬"}, {'x', "│"}, {'a', "▒"},
      {'`', "◆"}, {'~', "·"}, {'0', "█"}, {'f', "°"}, {'g', "±"}, {',', "←"},
      {'+', "→"}, {'.', "↓"}, {'-', "↑"}, {'y', "≤"}, {'z', "≥"}, {'{', "π"},
      {'|', "≠"}, {'}', "£"}, {'o', "⎺"}, {'s', "⎽"}};
  return table;
}

int CellWidth(char32_t cp) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  locale_t old = uselocale(utf8);
  int w = wcwidth(static_cast<wchar_t>(cp));
  uselocale(old);
  return w;
}

// Length of the UTF-8 sequence starting at s[i] and its code point.
size_t DecodeUtf8(const std::string& s, size_t i, char32_t* cp) {
  unsigned char c = s[i];
  size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (i + len > s.size()) len = 1;
  *cp = len == 1 ? c : c & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) *cp = (*cp << 6) | (s[i + k] & 0x3F);
  return len;
}

std::vector<std::vector<int>> SgrParameters(const std::string& text) {
  std::vector<std::vector<int>> params;
  std::stringstream all(text);
  std::string param;
  while (std::getline(all, param, ';')) {
    std::vector<int> sub;
    std::stringstream parts(param);
    std::string part;
    while (std::getline(parts, part, ':')) sub.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    if (sub.empty()) sub.push_back(0);
    params.push_back(sub);
  }
  if (params.empty()) params.push_back({0});
  return params;
}

int Rgb(int r, int g, int b) { return kRgbColour | (r << 16) | (g << 8) | b; }

// 38/48/58 colours, as "38;5;n", "38;2;r;g;b" or the colon forms "38:5:n",
// "38:2::r:g:b"; moves i past what the colour used.
int ExtendedColour(const std::vector<std::vector<int>>& params, size_t& i) {
  const std::vector<int>& sub = params[i];
  if (sub.size() > 1) {
    if (sub[1] == 5 && sub.size() > 2) return sub[2];
    if (sub[1] == 2 && sub.size() >= 5) {
      size_t n = sub.size();
      return Rgb(sub[n - 3], sub[n - 2], sub[n - 1]);
    }
    return kDefaultColour;
  }
  auto at = [&](size_t k) { return k < params.size() ? params[k][0] : 0; };
  if (at(i + 1) == 5) {
    i += 2;
    return at(i);
  }
  if (at(i + 1) == 2) {
    i += 4;
    return Rgb(at(i - 2), at(i - 1), at(i));
  }
  return kDefaultColour;
}

void ApplySgr(const std::string& text, Cell& pen) {
  std::vector<std::vector<int>> params = SgrParameters(text);
  for (size_t i = 0; i < params.size(); ++i) {
    int code = params[i][0];
    if (code == 0) {
      pen = Cell{};
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 4) {
      // 4:0 is no underline; 4:1 to 4:5 are its styles.
      pen.underline = params[i].size() < 2 || params[i][1] != 0;
    } else if (code == 24) {
      pen.underline = false;
    } else if (code == 7) {
      pen.reverse = true;
    } else if (code == 27) {
      pen.reverse = false;
    } else if (code >= 30 && code <= 37) {
      pen.fg = code - 30;
    } else if (code >= 40 && code <= 47) {
      pen.bg = code - 40;
    } else if (code >= 90 && code <= 97) {
      pen.fg = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      pen.bg = code - 100 + 8;
    } else if (code == 39) {
      pen.fg = kDefaultColour;
    } else if (code == 49) {
      pen.bg = kDefaultColour;
    } else if (code == 38) {
      pen.fg = ExtendedColour(params, i);
    } else if (code == 48) {
      pen.bg = ExtendedColour(params, i);
    } else if (code == 58) {
      ExtendedColour(params, i);  // underline colour: consumed, not kept
    }
  }
}

std::string RowText(const std::vector<Cell>& row, std::vector<int>* cellOfByte = nullptr) {
  std::string text;
  for (size_t col = 0; col < row.size(); ++col) {
    text += row[col].ch;
    if (cellOfByte) cellOfByte->resize(text.size(), static_cast<int>(col));
  }
  return text;
}

}  // namespace

std::vector<std::vector<Cell>> ParseCapture(const std::string& capture, int rows, int cols) {
  std::vector<std::vector<Cell>> grid(rows, std::vector<Cell>(cols));
  Cell pen;
  bool lineDrawing = false;
  int row = 0, col = 0;
  auto put = [&](const Cell& cell) {
    if (row < rows && col < cols) grid[row][col] = cell;
    ++col;
  };
  for (size_t i = 0; i < capture.size();) {
    char c = capture[i];
    if (c == '\n') {
      ++row;
      col = 0;
      ++i;
    } else if (c == '\x0e' || c == '\x0f') {
      lineDrawing = c == '\x0e';
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') ApplySgr(capture.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      char32_t cp;
      size_t len = DecodeUtf8(capture, i, &cp);
      Cell cell = pen;
      cell.ch = capture.substr(i, len);
      i += len;
      auto drawn = LineDrawing().find(c);
      if (lineDrawing && drawn != LineDrawing().end()) cell.ch = drawn->second;
      int width = CellWidth(cp);
      if (width == 0 && col > 0) {
        if (row < rows && col - 1 < cols) grid[row][col - 1].ch += cell.ch;
        continue;
      }
      put(cell);
      if (width == 2) {
        cell.ch.clear();
        put(cell);
      }
    }
  }
  return grid;
}

TmuxSession::TmuxSession(std::string command, std::string workdir, int cols, int rows,
                         std::string term)
    : cols_(cols), rows_(rows), dir_(SessionDirectory()), socket_(dir_ + "/socket") {
  // The program runs under a shell that records its status and then waits,
  // rather than under remain-on-exit: tmux hides the cursor of a dead pane,
  // and the screen should stay exactly as the program left it.
  // window-size can only be set once a session exists.
  std::string program = dir_ + "/program";
  std::ofstream(program) << command << "\n";
  std::string run = "/bin/sh '" + program + "'; echo $? >'" + dir_ + "/status.new'; mv '" + dir_ +
                    "/status.new' '" + StatusFile() + "'; exec sleep 2147483647";
  try {
    StartServer();
    try {
      Tmux({"set", "-g", "default-terminal", term, ";",
            "set", "-g", "default-shell", "/bin/sh", ";",
            "set", "-g", "status", "off", ";",
            "new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows),
            "-c", workdir, run, ";",
            "set", "-g", "window-size", "manual"});
    } catch (const std::runtime_error& e) {
      if (!ServerRunning()) throw;  // the log is in the message already
      throw std::runtime_error("the tmux session could not start: " + std::string(e.what()) +
                               ServerLog());
    }
    // The log has served once the session stands: every later command
    // would add its client's whole environment to it. SIGUSR2 closes it.
    kill(server_, SIGUSR2);
  } catch (...) {
    StopServer();
    RemoveFiles();
    throw;
  }
}

// The server runs in the foreground as this process's child (-D), with its
// own log (-v) in the session's directory: tmux's daemon start would fork
// twice, need /dev/null to be the null device and leave the server to init,
// and any failure there reaches the client only as "server exited
// unexpectedly". Here its exit status and its log say why.
void TmuxSession::StartServer() {
  std::string output = dir_ + "/server-output";
  int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("open " + output + ": " + strerror(errno));
  try {
    server_ = Spawn({"tmux", "-v", "-D", "-S", socket_, "-f", "/dev/null"}, fd, fd, POSIX_SPAWN_SETSID,
                    dir_);
  } catch (...) {
    close(fd);
    throw;
  }
  close(fd);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangMs);
  while (!Listening(socket_)) {
    if (!ServerRunning())
      throw std::runtime_error("the tmux server " + serverEnd_ + " before it listened" + ServerLog());
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("the tmux server did not listen within " + std::to_string(kHangMs / 1000) + " s" +
                               ServerLog());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool TmuxSession::ServerRunning() const {
  if (server_ < 0) return false;
  int status;
  if (waitpid(server_, &status, WNOHANG) != server_) return true;
  serverEnd_ = DescribeStatus(status);
  server_ = -1;
  return false;
}

// SIGTERM is tmux's kill-server: the panes get SIGHUP and the server ends.
void TmuxSession::StopServer() {
  if (!ServerRunning()) return;
  kill(server_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (ServerRunning() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (server_ < 0) return;
  kill(server_, SIGKILL);
  while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
  }
  server_ = -1;
}

std::string TmuxSession::ServerLog() const {
  std::string out;
  if (!serverEnd_.empty()) out += "\nthe tmux server " + serverEnd_;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("tmux-", 0) != 0 && name != "server-output") continue;
    std::string tail = Tail(entry.path(), 40);
    if (!tail.empty()) out += "\n--- " + entry.path().string() + ", its last lines:\n" + tail;
  }
  return out;
}

std::string TmuxSession::StatusFile() const { return dir_ + "/status"; }

void TmuxSession::RemoveFiles() const {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

TmuxSession::~TmuxSession() {
  if (paneTty_ >= 0) close(paneTty_);
  StopServer();
  RemoveFiles();
}

void TmuxSession::Resize(int cols, int rows) {
  Tmux({"resize-window", "-x", std::to_string(cols), "-y", std::to_string(rows)});
  cols_ = cols;
  rows_ = rows;
}

// -N: no command may start a server of its own beside ours.
std::string TmuxSession::Tmux(std::vector<std::string> args) const {
  std::string name = args.front();
  args.insert(args.begin(), {"tmux", "-N", "-S", socket_, "-f", "/dev/null"});
  Result r = Run(args);
  if (r.status != 0) {
    std::string why = "tmux " + name + " failed: " + r.err;
    if (!ServerRunning()) why += ServerLog();
    throw std::runtime_error(why);
  }
  return r.out;
}

std::string TmuxSession::Format(const std::string& format) const {
  std::string out = Tmux({"display-message", "-p", format});
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::vector<std::vector<Cell>> TmuxSession::Cells() const {
  return ParseCapture(Tmux({"capture-pane", "-p", "-e", "-N"}), rows_, cols_);
}

Cell TmuxSession::CellAt(int row, int col) const { return Cells().at(row).at(col); }

std::vector<std::string> TmuxSession::Screen() const {
  std::vector<std::string> lines;
  for (const auto& row : Cells()) {
    std::string text = RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text);
  }
  return lines;
}

std::optional<Pos> TmuxSession::Find(const std::string& text) const {
  std::vector<std::vector<Cell>> cells = Cells();
  for (int row = 0; row < rows_; ++row) {
    std::vector<int> cellOfByte;
    size_t at = RowText(cells[row], &cellOfByte).find(text);
    if (at != std::string::npos) return Pos{row, cellOfByte[at]};
  }
  return std::nullopt;
}

std::string TmuxSession::Dump() const {
  std::ostringstream out;
  Pos cursor = CursorPos();
  out << "screen " << cols_ << "x" << rows_ << ", cursor at row " << cursor.row << " col "
      << cursor.col << (CursorVisible() ? " shown" : " hidden")
      << (AlternateScreenOn() ? ", alternate screen" : ", normal screen");
  if (Exited()) out << ", program exited with " << ExitStatus();
  out << "\n    +" << std::string(cols_, '-') << "+\n";
  std::vector<std::vector<Cell>> cells = Cells();
  for (int row = 0; row < rows_; ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d |", row);
    out << number << RowText(cells[row]) << "|\n";
  }
  out << "    +" << std::string(cols_, '-') << "+\n";
  return out.str();
}

void TmuxSession::Keys(const std::string& keyNames) const {
  std::vector<std::string> args = {"send-keys"};
  std::istringstream names(keyNames);
  for (std::string name; names >> name;) args.push_back(name);
  Tmux(args);
  WaitUntilInputTaken();
}

// As bytes rather than send-keys -l: tmux takes an argument ending in ';'
// for the end of a command, whatever the flags.
void TmuxSession::Type(const std::string& literal) const {
  Tmux(SendBytes(literal));
  WaitUntilInputTaken();
}

std::optional<TmuxSession::MouseMode> TmuxSession::RequestedMouseMode() const {
  std::istringstream flags(Format(
      "#{mouse_any_flag} #{mouse_sgr_flag} #{mouse_utf8_flag} #{mouse_button_flag} #{mouse_all_flag}"));
  int any = 0, sgr = 0, utf8 = 0, button = 0, all = 0;
  flags >> any >> sgr >> utf8 >> button >> all;
  if (!any) return std::nullopt;
  return MouseMode{sgr != 0, utf8 != 0, button != 0 || all != 0};
}

// The bytes go to the program unchanged: tmux does not translate them, so
// they are encoded here as a terminal would for the mode the program set.
// send-keys -l would pass the ESC through tmux's key parser and garble the
// report.
void TmuxSession::SendMouse(const MouseMode& mode, const std::vector<MouseEvent>& events) const {
  std::string bytes;
  for (const MouseEvent& e : events) {
    int button = 0;
    switch (e.action) {
      case MouseAction::kPress: button = 0; break;
      case MouseAction::kRelease: button = mode.sgr ? 0 : 3; break;
      case MouseAction::kMotion: button = 32; break;
      case MouseAction::kWheelUp: button = 64; break;
      case MouseAction::kWheelDown: button = 65; break;
    }
    if (mode.sgr) {
      bytes += "\x1b[<" + std::to_string(button) + ";" + std::to_string(e.at.col + 1) + ";" +
               std::to_string(e.at.row + 1) + (e.action == MouseAction::kRelease ? "m" : "M");
      continue;
    }
    bytes += "\x1b[M";
    for (int value : {32 + button, 33 + e.at.col, 33 + e.at.row}) {
      if (value < 0x80) {
        bytes += static_cast<char>(value);
      } else if (mode.utf8 && value < 0x800) {
        bytes += static_cast<char>(0xC0 | (value >> 6));
        bytes += static_cast<char>(0x80 | (value & 0x3F));
      } else if (!mode.utf8 && value < 0x100) {
        bytes += static_cast<char>(value);
      } else {
        throw std::out_of_range("mouse position beyond what the program's mouse mode can report");
      }
    }
  }
  Tmux(SendBytes(bytes));
  WaitUntilInputTaken();
}

// One write is taken before the next comes, as a hand's keys and clicks
// are: a program that reads two clicks together may take them for one
// double click (curses does, at the second one's cell), and keys that come
// together for a paste. What the program has not read yet waits in the
// input queue of the pane's terminal. tmux may write what send-keys gave it
// on a later turn of its loop, so the queue is looked at after each of two
// commands that follow it: after one, about 1 in 300 writes is still to come.
void TmuxSession::WaitUntilInputTaken() const {
  // A program that does not read (a stopped job, a tracer that ignores its
  // input) is waited for no longer than a loaded machine needs to schedule one.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int turn = 0; turn < 2; ++turn) {
    std::string tty = Format("#{pane_tty}");
    if (paneTty_ < 0) paneTty_ = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int unread = 0;
    while (paneTty_ >= 0 && ioctl(paneTty_, TIOCINQ, &unread) == 0 && unread > 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool TmuxSession::Click(int row, int col) const {
  std::optional<MouseMode> mode = RequestedMouseMode();
  if (!mode) return false;
  SendMouse(*mode, {{MouseAction::kPress, {row, col}}, {MouseAction::kRelease, {row, col}}});
  return true;
}

bool TmuxSession::ClickInTwoWrites(int row, int col) const {
  std::optional<MouseMode> mode = RequestedMouseMode();
  if (!mode) return false;
  SendMouse(*mode, {{MouseAction::kPress, {row, col}}});
  SendMouse(*mode, {{MouseAction::kRelease, {row, col}}});
  return true;
}

bool TmuxSession::DoubleClick(int row, int col) const {
  std::optional<MouseMode> mode = RequestedMouseMode();
  if (!mode) return false;
  SendMouse(*mode, {{MouseAction::kPress, {row, col}}, {MouseAction::kRelease, {row, col}},
                    {MouseAction::kPress, {row, col}}, {MouseAction::kRelease, {row, col}}});
  return true;
}

bool TmuxSession::Drag(int fromRow, int fromCol, int toRow, int toCol) const {
  std::optional<MouseMode> mode = RequestedMouseMode();
  if (!mode) return false;
  // Pauses around the movement, as a hand holds the button: a program that
  // times clicks (ncurses' interval is 166 ms) would otherwise merge the
  // press and the release into a click, or drop the press.
  auto hold = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
  SendMouse(*mode, {{MouseAction::kPress, {fromRow, fromCol}}});
  hold();
  if (mode->motion) {
    // One motion report per cell along the way.
    std::vector<MouseEvent> moves;
    int steps = std::max(std::abs(toRow - fromRow), std::abs(toCol - fromCol));
    for (int s = 1; s <= steps; ++s)
      moves.push_back({MouseAction::kMotion,
                       {fromRow + (toRow - fromRow) * s / steps, fromCol + (toCol - fromCol) * s / steps}});
    if (!moves.empty()) SendMouse(*mode, moves);
    hold();
  }
  SendMouse(*mode, {{MouseAction::kRelease, {toRow, toCol}}});
  return true;
}

bool TmuxSession::Wheel(int row, int col, bool up) const {
  std::optional<MouseMode> mode = RequestedMouseMode();
  if (!mode) return false;
  SendMouse(*mode, {{up ? MouseAction::kWheelUp : MouseAction::kWheelDown, {row, col}}});
  return true;
}

bool TmuxSession::WaitFor(const std::function<bool(const TmuxSession&)>& pred, int timeoutMs) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (pred(*this)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::WaitForText(const std::string& text, int timeoutMs) const {
  return WaitFor([&](const TmuxSession& s) { return s.Find(text).has_value(); }, timeoutMs);
}

bool TmuxSession::Exited() const { return ExitStatus() >= 0; }

int TmuxSession::ExitStatus() const {
  std::ifstream file(StatusFile());
  int status = -1;
  file >> status;
  return status;
}

bool TmuxSession::CursorVisible() const { return Format("#{cursor_flag}") == "1"; }

Pos TmuxSession::CursorPos() const {
  std::istringstream xy(Format("#{cursor_y} #{cursor_x}"));
  Pos p{0, 0};
  xy >> p.row >> p.col;
  return p;
}

bool TmuxSession::AlternateScreenOn() const { return Format("#{alternate_on}") == "1"; }

std::string TmuxSession::TerminalModes() const {
  return Format("#{alternate_on} #{cursor_flag} #{insert_flag} #{wrap_flag} #{origin_flag} #{scroll_region_upper} "
                "#{scroll_region_lower}");
}

bool TmuxSession::MouseReportsOn() const { return RequestedMouseMode().has_value(); }

bool TmuxSession::BracketedPasteOn() const { return Format("#{bracketed_paste}") == "1"; }

std::string TmuxSession::Title() const { return Format("#{pane_title}"); }

std::string TmuxSession::Tty() const { return Format("#{pane_tty}"); }

void TmuxSession::Paste(const std::string& text, bool marked) const {
  Tmux({"set-buffer", "-b", "orvalent-test", "--", text});
  std::vector<std::string> args = {"paste-buffer", "-r", "-b", "orvalent-test", "-d"};
  if (marked) args.push_back("-p");
  Tmux(args);
  WaitUntilInputTaken();
}

void TmuxSession::RecordOutput(const std::string& path) const {
  Tmux({"pipe-pane", "-O", "cat >>'" + path + "'"});
}

}  // namespace term
