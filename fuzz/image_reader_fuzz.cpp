// The image reader on any bytes: truncated and hostile TGA, PNG and PPM
// files give a reason or an image whose pixels are all there, within the
// pixel bound.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "preview/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  preview::ImageRead read = preview::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.image.has_value() == !read.fault.empty()) std::abort();
  if (read.image) {
    const preview::Image& image = *read.image;
    long long pixels = static_cast<long long>(image.width) * image.height;
    if (image.width <= 0 || image.height <= 0 || pixels > preview::kMaxPixels ||
        image.rgb.size() != static_cast<size_t>(pixels) * 3)
      std::abort();
  }
  return 0;
}
