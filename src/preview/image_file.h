// Reading the images the ray tracer writes (TGA plain and run-length coded,
// PNG, PPM) into RGB pixels, with a reason for any file that cannot be read;
// a file of any other format is refused before the decoder sees it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace preview {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row by row, three bytes a pixel
};

struct ImageRead {
  std::optional<Image> image;
  std::string fault;  // why there is none
};

// Far more than any preview needs, and what a hostile header may not make
// us allocate.
constexpr long long kMaxPixels = 4096LL * 4096LL;
constexpr size_t kMaxFileBytes = 256u << 20;

ImageRead DecodeImage(std::string_view bytes);
ImageRead ReadImage(const std::string& path);

}  // namespace preview
