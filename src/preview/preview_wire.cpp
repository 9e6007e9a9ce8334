/*
 * Turns the messages between panel and preview program into bytes and back. Each Message overload
 * appends fields in a fixed order, and the matching Take must read them in that same order,
 * because nothing in the stream names a field or marks a message's end. The Take methods rest on
 * Int and Text, and these on Bytes, which alone reads the descriptor. A false Take leaves the
 * stream at an unknown place, so the reader should not be used again.
 */
#include "preview/preview_wire.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace preview {

namespace {

// More than any terminal graphics image of a screen, and less than a fault
// could make us hold.
constexpr int32_t kLongestText = 1 << 28;

void PutInt(std::string& out, int32_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); }

void PutText(std::string& out, const std::string& text) {
  PutInt(out, static_cast<int32_t>(text.size()));
  out += text;
}

}  // namespace

std::string Message(const ImageInfo& info) {
  std::string out;
  PutInt(out, info.read);
  if (info.read) {
    PutInt(out, info.width);
    PutInt(out, info.height);
  } else {
    PutText(out, info.fault);
  }
  return out;
}

std::string Message(const DrawRequest& r) {
  std::string out;
  for (int value : {r.file, r.cols, r.rows, static_cast<int>(r.kind.depth), static_cast<int>(r.kind.graphics),
                    static_cast<int>(r.kind.utf8), r.kind.cellWidth, r.kind.cellHeight})
    PutInt(out, value);
  return out;
}

std::string Message(const plat::Picture& picture) {
  std::string out;
  PutInt(out, picture.cols);
  PutInt(out, picture.rows);
  // The count tells cells from graphics: 0 when the picture is a graphics string. A 48x24 picture
  // of symbols has 1152 cells of 12 bytes, 13824 in all. Position and caption are not sent.
  PutInt(out, static_cast<int32_t>(picture.cells.size()));
  for (const plat::PictureCell& cell : picture.cells) {
    PutInt(out, static_cast<int32_t>(cell.ch));
    PutInt(out, cell.fore);
    PutInt(out, cell.back);
  }
  PutText(out, picture.graphics);
  return out;
}

// Gathers count bytes however the socket splits them, and keeps what it read beyond them for the
// next call. Used bytes are dropped only when more must be read. An interrupted read is tried
// again; an end or error gives false.
bool WireReader::Bytes(void* into, size_t count) {
  while (buffer_.size() - at_ < count) {
    buffer_.erase(0, at_);
    at_ = 0;
    char chunk[1 << 16];
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
  }
  std::memcpy(into, buffer_.data() + at_, count);
  at_ += count;
  return true;
}

bool WireReader::Int(int32_t& value) { return Bytes(&value, sizeof value); }

bool WireReader::Text(std::string& text) {
  int32_t size;
  // Checked before the resize, which would otherwise take a negative size as a huge one.
  if (!Int(size) || size < 0 || size > kLongestText) return false;
  text.resize(static_cast<size_t>(size));
  return size == 0 || Bytes(text.data(), text.size());
}

bool WireReader::Take(ImageInfo& info) {
  int32_t read;
  if (!Int(read) || (read != 0 && read != 1)) return false;
  info = {};
  info.read = read;
  if (!info.read) return Text(info.fault);
  int32_t w, h;
  if (!Int(w) || !Int(h)) return false;
  info.width = w;
  info.height = h;
  return true;
}

bool WireReader::Take(DrawRequest& r) {
  int32_t v[8];
  for (int32_t& value : v)
    if (!Int(value)) return false;
  // The enum numbers are checked before the casts, and r is written only once the whole request
  // has passed.
  if (v[3] < 0 || v[3] > static_cast<int>(plat::ColourDepth::Direct) || v[4] < 0 ||
      v[4] > static_cast<int>(plat::Graphics::Kitty))
    return false;
  r.file = v[0];
  r.cols = v[1];
  r.rows = v[2];
  r.kind.depth = static_cast<plat::ColourDepth>(v[3]);
  r.kind.graphics = static_cast<plat::Graphics>(v[4]);
  r.kind.utf8 = v[5] != 0;
  r.kind.cellWidth = v[6];
  r.kind.cellHeight = v[7];
  return true;
}

bool WireReader::Take(plat::Picture& picture, int cols, int rows) {
  int32_t w, h, count;
  if (!Int(w) || !Int(h) || !Int(count)) return false;
  // Bounds the size before count sets how many cells are allocated. A false return further down
  // can leave picture half filled; ImageShow::Draw clears it.
  if (w < 0 || h < 0 || w > cols || h > rows || (count != 0 && count != w * h)) return false;
  picture = {};
  picture.cols = w;
  picture.rows = h;
  picture.cells.resize(static_cast<size_t>(count));
  for (plat::PictureCell& cell : picture.cells) {
    int32_t ch;
    if (!Int(ch) || !Int(cell.fore) || !Int(cell.back)) return false;
    cell.ch = static_cast<char32_t>(ch);
  }
  return Text(picture.graphics);
}

}  // namespace preview
