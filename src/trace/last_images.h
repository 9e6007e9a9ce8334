// The images that the runs of the last TRACE wrote, for the preview.
#pragma once
#include <string>
#include <vector>

namespace panel {

struct LastImages {
  bool traced = false;             // a TRACE has run its batch
  std::vector<std::string> files;  // of its runs that succeeded, in their order
};

LastImages& TheLastImages();

// F3 on the panel.
void Ray1_F3_Key();

}  // namespace panel
