#include "preview/image_file.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files/files.h"
#include "preview/image_header.h"

namespace preview {

namespace {

// The bytes of the file, and whether the decoder asked for more than there
// were: a TGA or PPM cut short decodes without a word from the decoder, its
// missing pixels black. The decoder reads into a buffer of its own, the
// first that it fills, and short reads there are the file's end; any other
// read is for pixels that it needs whole.
struct Source {
  std::string_view bytes;
  size_t at = 0;
  bool ranOut = false;
  const char* ownBuffer = nullptr;
};

int ReadSome(void* user, char* data, int size) {
  Source& s = *static_cast<Source*>(user);
  if (!s.ownBuffer) s.ownBuffer = data;
  size_t n = std::min(static_cast<size_t>(size), s.bytes.size() - s.at);
  if (n == 0 || (data != s.ownBuffer && n < static_cast<size_t>(size))) s.ranOut = true;
  std::memcpy(data, s.bytes.data() + s.at, n);
  s.at += n;
  return static_cast<int>(n);
}

// n < 0 gives back the last -n bytes read.
void Skip(void* user, int n) {
  Source& s = *static_cast<Source*>(user);
  if (n < 0) {
    s.at -= std::min(s.at, static_cast<size_t>(-static_cast<long>(n)));
    return;
  }
  size_t left = s.bytes.size() - s.at;
  if (static_cast<size_t>(n) > left) s.ranOut = true;
  s.at += std::min(left, static_cast<size_t>(n));
}

int AtEnd(void* user) {
  const Source& s = *static_cast<Source*>(user);
  return s.at >= s.bytes.size();
}

// Grey (with or without alpha) spreads to the three colours; alpha is dropped.
std::vector<unsigned char> RgbOf(const stbi_uc* pixels, size_t count, int channels) {
  if (channels == 3) return std::vector<unsigned char>(pixels, pixels + count * 3);
  std::vector<unsigned char> rgb(count * 3);
  const bool grey = channels < 3;
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* p = pixels + i * static_cast<size_t>(channels);
    for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = grey ? p[0] : p[c];
  }
  return rgb;
}

ImageRead Fault(std::string why) { return {std::nullopt, std::move(why)}; }

constexpr const char* kNotPovrays = "it is not an image povray writes (PNG, TGA or PPM)";

// The decoder gives up on some damaged files without saying why.
ImageRead DecoderFault() {
  const char* why = stbi_failure_reason();
  return Fault(why && *why ? why : "the image is damaged");
}

}  // namespace

ImageRead DecodeImage(std::string_view bytes) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return Fault("the file is too large");
  // The decoder's own entry tries every format it was built with, which in
  // Debian's library is far more than povray writes: only a file of one of
  // those, by its own marks, meets it.
  if (FormatOf(bytes) == ImageFormat::None) return Fault(kNotPovrays);
  if (PnmNumberTooLong(bytes)) return Fault("a number in its header is too long");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return DecoderFault();
  if (w <= 0 || h <= 0) return Fault("the image has no pixels");
  if (static_cast<long long>(w) * h > kMaxPixels)
    return Fault("the image is " + std::to_string(w) + "x" + std::to_string(h) +
                 " pixels, more than " + std::to_string(kMaxPixels) + " (4096x4096)");
  std::string lies = HeaderLies(bytes, w, h);
  if (!lies.empty()) return Fault(lies);
  Source source{bytes};
  stbi_io_callbacks io{ReadSome, Skip, AtEnd};
  // The pixels come in the file's own channels: stb's conversion to another
  // count reads a 16-bit PNM as if it were 8-bit, past the end of its buffer.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_callbacks(&io, &source, &w, &h, &channels, 0), stbi_image_free);
  if (!pixels) return DecoderFault();
  if (source.ranOut) return Fault("the file ends before the image does");
  if (channels < 1 || channels > 4) return Fault("the image has " + std::to_string(channels) + " channels");
  Image image;
  image.width = w;
  image.height = h;
  image.rgb = RgbOf(pixels.get(), static_cast<size_t>(w) * static_cast<size_t>(h), channels);
  return {std::move(image), ""};
}

ImageRead ReadImage(const std::string& path) {
  plat::ReadResult read = plat::ReadFile(path, kMaxFileBytes);
  if (!read.bytes) return Fault(read.reason);
  if (!read.whole) return Fault("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
  return DecodeImage(*read.bytes);
}

}  // namespace preview
