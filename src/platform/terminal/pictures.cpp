#include "platform/terminal/pictures.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/screen/grid.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/locale_text.h"

namespace terminal {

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

}  // namespace

GraphicsAnswer AskGraphics() {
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
  plat::Graphics graphics = plat::Graphics::None;
  if (kitty && kitty->find(";OK") != std::string::npos) graphics = plat::Graphics::Kitty;
  else if (attributes && HasSixel(*attributes)) graphics = plat::Graphics::Sixel;
  return {graphics, bytes};
}

std::string PictureBytes(const plat::Picture& picture, plat::ColourDepth depth, int cols, int rows) {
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
  std::string caption = picture.caption.substr(0, static_cast<size_t>(std::max(cols - 1, 0)));
  out += MoveTo(rows - 1, 0) + Printable(caption);
  return out;
}

}  // namespace terminal
