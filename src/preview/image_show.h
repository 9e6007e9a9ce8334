// The preview of images: read first, those that cannot be read named in one
// WARNING box, the others shown one at a time over the whole screen.
#pragma once
#include <string>
#include <vector>

namespace preview {

void ShowImages(const std::vector<std::string>& files);

}  // namespace preview
