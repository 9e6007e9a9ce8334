// An image turned into what the terminal shows: cells of symbols (half and
// quarter blocks) in the terminal's colours, or a sixel or kitty image where
// the terminal has them, as large as cols x rows allows with its aspect kept.
#pragma once
#include "platform/forms/picture.h"
#include "preview/image_file.h"

namespace preview {

plat::Picture PictureOf(const Image& image, int cols, int rows, const plat::TerminalKind& kind);

}  // namespace preview
