// The preview of images: read first, those that cannot be read named in one
// WARNING box, the others shown one at a time over the whole screen. The
// reading and the making of cells are orvalent-preview's, a program of its
// own started for the show, so that the panel never loads the decoder nor
// the libraries that make cells.
#pragma once
#include <string>
#include <vector>

namespace preview {

void ShowImages(const std::vector<std::string>& files);
// The same through the given preview program, which the tests replace.
void ShowImagesThrough(const std::string& previewProgram, const std::vector<std::string>& files);

}  // namespace preview
