#include "panel/last_images.h"

#include <algorithm>

#include "panel/run_log.h"
#include "platform/files.h"
#include "platform/frontend.h"
#include "preview/image_show.h"

namespace panel {

LastImages& TheLastImages() {
  static LastImages images;
  return images;
}

namespace {

// The most of ORVALENT.LOG read for its images: more than a batch's log holds.
constexpr size_t kLogLimit = 64u << 20;

// After a restart: the images of the batch that ORVALENT.LOG records, those
// that are still there.
void ShowLoggedImages() {
  plat::ReadResult log = plat::ReadFile(kRunLogFile, kLogLimit, plat::Keep::Tail);
  if (!log.bytes || log.bytes->empty())
    return (void)plat::MsgBox("No images yet: TRACE first.", plat::kOkOnly, "ADVICE");
  std::vector<std::string> images = LoggedImages(*log.bytes);
  if (images.empty()) return (void)plat::MsgBox("The last TRACE wrote no images.", plat::kOkOnly, "ADVICE");
  images.erase(std::remove_if(images.begin(), images.end(), [](const std::string& f) { return !plat::FileExists(f); }),
               images.end());
  if (images.empty())
    return (void)plat::MsgBox("The images of the last TRACE are no longer there.", plat::kOkOnly, "ADVICE");
  preview::ShowImages(images);
}

}  // namespace

void Ray1_F3_Key() {
  const LastImages& last = TheLastImages();
  if (!last.traced) return ShowLoggedImages();
  if (last.files.empty())
    return (void)plat::MsgBox("The last TRACE wrote no images.", plat::kOkOnly, "ADVICE");
  preview::ShowImages(last.files);
}

}  // namespace panel
