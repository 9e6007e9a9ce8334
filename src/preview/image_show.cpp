/*
 * Starts the preview program with the files as its arguments, collects one answer per file, and
 * then asks it for each picture as the screen needs one. ShowImagesThrough must take all the file
 * answers before the show begins, since pictures follow them on the same socket. ImageShow turns
 * each drawing into a request and a reply, and adds position and caption itself. If the program
 * ends during the show, the captions say so and the user can still leave.
 */
#include "preview/image_show.h"

#include <optional>
#include <utility>

#include "platform/forms/frontend.h"
#include "platform/forms/picture.h"
#include "platform/process/companion.h"
#include "platform/process/connected_child.h"
#include "preview/preview_wire.h"

namespace preview {

namespace {

constexpr const char* kPreviewProgram = "orvalent-preview";

// "orvalent-preview ended: signal SIGSEGV"
std::string Ended(plat::ConnectedChild& preview) { return std::string(kPreviewProgram) + " ended: " + preview.Ending(); }

struct ShownImage {
  // Not the index in images_: if the second of three files cannot be read, the third is at index 1
  // here but keeps number 2, the one the preview program knows it by.
  int file;  // its number on the preview program's command line
  std::string name;
  int width, height;
};

class ImageShow : public plat::PictureShow {
 public:
  ImageShow(plat::ConnectedChild& preview, WireReader& answers, std::vector<ShownImage> images)
      : preview_(preview), answers_(answers), images_(std::move(images)) {}
  int Count() const override { return static_cast<int>(images_.size()); }

  // The image centred in the rows above its caption.
  plat::Picture Draw(int index, int cols, int rows, const plat::TerminalKind& kind) override {
    const ShownImage& shown = images_[static_cast<size_t>(index)];
    plat::Picture picture;
    // One request, one reply, in step. After a failure nothing more is sent, as the stream may
    // have stopped inside a message; later draws show only the caption with the stored ending. The
    // last row is kept for that caption, so both the request and the check on the reply use rows -
    // 1.
    if (!ended_ && !(preview_.Send(Message(DrawRequest{shown.file, cols, rows - 1, kind})) &&
                     answers_.Take(picture, cols, rows - 1))) {
      picture = {};
      ended_ = Ended(preview_);
    }
    picture.top = (rows - 1 - picture.rows) / 2;
    picture.left = (cols - picture.cols) / 2;
    picture.caption = shown.name + "  " + std::to_string(shown.width) + "x" + std::to_string(shown.height) + "  " +
                      std::to_string(index + 1) + "/" + std::to_string(Count()) +
                      (ended_ ? "  " + *ended_ + ".  Esc: back"
                              : "  F1 Keys  Arrows: other image  Other keys: back");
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
  // Both references belong to ShowImagesThrough, whose locals outlive the show.
  plat::ConnectedChild& preview_;
  WireReader& answers_;
  std::vector<ShownImage> images_;
  std::optional<std::string> ended_;  // that the preview program ended and how, when it has
};

}  // namespace

void ShowImages(const std::vector<std::string>& files) {
  std::string program;
  try {
    program = plat::CompanionProgram(kPreviewProgram);
  } catch (const plat::CompanionMissing& missing) {
    return plat::Warning(std::string("Cannot show the images: ") + missing.what() + ".");
  }
  ShowImagesThrough(program, files);
}

void ShowImagesThrough(const std::string& previewProgram, const std::vector<std::string>& files) {
  std::vector<std::string> argv = {previewProgram};
  argv.insert(argv.end(), files.begin(), files.end());
  plat::ConnectedChild preview(argv);
  if (!preview.Started()) return plat::Warning("Cannot show the images: " + preview.Ending() + ".");
  // This one reader serves the file answers and the pictures: it may have read ahead, and a second
  // reader would miss those bytes.
  WireReader answers(preview.Socket());
  std::vector<ShownImage> images;
  std::string faults;
  for (size_t i = 0; i < files.size(); ++i) {
    ImageInfo info;
    if (!answers.Take(info))
      return plat::Warning("Cannot show the images: " + Ended(preview) + ".");
    if (info.read)
      images.push_back({static_cast<int>(i), files[i], info.width, info.height});
    else
      faults += (faults.empty() ? "" : "\r\n") + ("Cannot show " + files[i] + ": " + info.fault + ".");
  }
  // Unreadable files do not stop the show; it is skipped only when no image is left.
  if (!faults.empty()) plat::Warning(faults);
  if (images.empty()) return;
  ImageShow show(preview, answers, std::move(images));
  plat::ShowPictures(show);
}

}  // namespace preview
