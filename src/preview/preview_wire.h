// What the panel and its preview program, orvalent-preview, say to each
// other over their socket, so that the image decoder and the libraries that
// make cells are loaded only in that program, at the first F3:
//   it, once per file named on its command line: the file read, its size or
//   why it could not be read;
//   the panel, per picture wanted: the file's number, the screen's size and
//   the terminal's kind; it: the picture's cells or graphics.
// Both ends are built together and run on one machine: numbers go in the
// machine's own order.
#pragma once
#include <cstdint>
#include <string>

#include "platform/forms/picture.h"

namespace preview {

struct ImageInfo {
  bool read = false;
  int width = 0, height = 0;
  std::string fault;  // why it was not read
};

struct DrawRequest {
  int file = 0, cols = 0, rows = 0;
  plat::TerminalKind kind;
};

std::string Message(const ImageInfo& info);
std::string Message(const DrawRequest& request);
std::string Message(const plat::Picture& picture);  // its cells, size and graphics

// Reads the messages that come in on a socket or pipe. Each Take is false
// when the other end has gone or sent what no message is.
class WireReader {
 public:
  explicit WireReader(int fd) : fd_(fd) {}
  bool Take(ImageInfo& info);
  bool Take(DrawRequest& request);
  // A picture no larger than cols x rows cells.
  bool Take(plat::Picture& picture, int cols, int rows);

 private:
  bool Bytes(void* into, size_t count);
  bool Int(int32_t& value);
  bool Text(std::string& text);

  int fd_;
  std::string buffer_;
  size_t at_ = 0;
};

}  // namespace preview
