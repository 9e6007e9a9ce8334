// orvalent-preview FILE...: the panel's F3 runs it, its standard input and
// output a socket to the panel (preview_wire.h). It reads every image, says
// which it could, then makes each picture the panel asks for until the
// panel hangs up. A hostile image meets the decoder here, not in the panel.
#include <clocale>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "preview/image_file.h"
#include "preview/image_picture.h"
#include "preview/preview_wire.h"

namespace {

bool Send(const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The system's reasons in the user's language, as the panel gives its own.
  std::setlocale(LC_ALL, "");
  std::vector<std::optional<preview::Image>> images;
  for (int i = 1; i < argc; ++i) {
    preview::ImageRead read = preview::ReadImage(argv[i]);
    preview::ImageInfo info;
    info.read = read.image.has_value();
    if (info.read) {
      info.width = read.image->width;
      info.height = read.image->height;
    } else {
      info.fault = read.fault;
    }
    images.push_back(std::move(read.image));
    if (!Send(preview::Message(info))) return 1;
  }
  preview::WireReader panel(STDIN_FILENO);
  preview::DrawRequest request;
  while (panel.Take(request)) {
    if (request.file < 0 || static_cast<size_t>(request.file) >= images.size() || !images[request.file]) return 1;
    plat::Picture picture = preview::PictureOf(*images[request.file], request.cols, request.rows, request.kind);
    if (!Send(preview::Message(picture))) return 1;
  }
  return 0;
}
