#include "panel/last_images.h"

#include "platform/frontend.h"
#include "preview/image_show.h"

namespace panel {

LastImages& TheLastImages() {
  static LastImages images;
  return images;
}

void Ray1_F3_Key() {
  const LastImages& last = TheLastImages();
  if (!last.traced) return (void)plat::MsgBox("No images yet: TRACE first.", plat::kOkOnly, "ADVICE");
  if (last.files.empty())
    return (void)plat::MsgBox("The last TRACE wrote no images.", plat::kOkOnly, "ADVICE");
  preview::ShowImages(last.files);
}

}  // namespace panel
