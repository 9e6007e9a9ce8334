#include "preview/image_show.h"

#include <utility>

#include "platform/forms/frontend.h"
#include "platform/forms/picture.h"
#include "preview/image_file.h"
#include "preview/image_picture.h"

namespace preview {

namespace {

struct NamedImage {
  std::string name;
  Image image;
};

class ImageShow : public plat::PictureShow {
 public:
  explicit ImageShow(std::vector<NamedImage> images) : images_(std::move(images)) {}
  int Count() const override { return static_cast<int>(images_.size()); }

  // The image centred in the rows above its caption.
  plat::Picture Draw(int index, int cols, int rows, const plat::TerminalKind& kind) override {
    const NamedImage& shown = images_[static_cast<size_t>(index)];
    plat::Picture picture = PictureOf(shown.image, cols, rows - 1, kind);
    picture.top = (rows - 1 - picture.rows) / 2;
    picture.left = (cols - picture.cols) / 2;
    picture.caption = shown.name + "  " + std::to_string(shown.image.width) + "x" +
                      std::to_string(shown.image.height) + "  " + std::to_string(index + 1) + "/" +
                      std::to_string(Count()) + "  F1 Keys  Arrows: other image  Other keys: back";
    return picture;
  }

  void Help() override {
    plat::KeysBox(
        "Key                    Action\r\n"
        "---                    ------\r\n"
        "Left, Up               the image before\r\n"
        "Right, Down            the next image\r\n"
        "Any other key          back to the panel\r\n"
        "\r\n"
        "Mouse                  Action\r\n"
        "-----                  ------\r\n"
        "A click                back to the panel");
  }

 private:
  std::vector<NamedImage> images_;
};

}  // namespace

void ShowImages(const std::vector<std::string>& files) {
  std::vector<NamedImage> images;
  std::string faults;
  for (const std::string& file : files) {
    ImageRead read = ReadImage(file);
    if (read.image)
      images.push_back({file, std::move(*read.image)});
    else
      faults += (faults.empty() ? "" : "\r\n") + ("Cannot show " + file + ": " + read.fault + ".");
  }
  if (!faults.empty()) plat::Warning(faults);
  if (images.empty()) return;
  ImageShow show(std::move(images));
  plat::ShowPictures(show);
}

}  // namespace preview
