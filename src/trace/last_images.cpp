#include "trace/last_images.h"

#include <algorithm>
#include <optional>

#include "platform/files/files.h"
#include "platform/forms/frontend.h"
#include "preview/image_show.h"
#include "trace/run_log.h"

namespace panel {

LastImages& TheLastImages() {
  static LastImages images;
  return images;
}

namespace {

// The most of ORVALENT.LOG read for its images: more than a batch's log holds.
constexpr size_t kLogLimit = 64u << 20;

// After a restart: the images of the batch that ORVALENT.LOG records; none
// where there is no log.
std::optional<std::vector<std::string>> ImagesOfTheLog() {
  plat::ReadResult log = plat::ReadFile(kRunLogFile, kLogLimit, plat::Keep::Tail);
  if (!log.bytes || log.bytes->empty()) return std::nullopt;
  return LoggedImages(*log.bytes);
}

void Advice(const std::string& text) { plat::MsgBox(text, plat::kOkOnly, "ADVICE"); }

}  // namespace

void Ray1_F3_Key() {
  const LastImages& last = TheLastImages();
  std::optional<std::vector<std::string>> images = last.traced ? last.files : ImagesOfTheLog();
  if (!images) return Advice("No images yet: TRACE first.");
  if (images->empty()) return Advice("The last TRACE wrote no images.");
  if (!last.traced) {
    // The log may outlive the images it names.
    auto gone = [](const std::string& f) { return !plat::FileExists(f); };
    images->erase(std::remove_if(images->begin(), images->end(), gone), images->end());
    if (images->empty()) return Advice("The images of the last TRACE are no longer there.");
  }
  preview::ShowImages(*images);
}

}  // namespace panel
