// ORVALENT.CFG's parser on any bytes, with the ranges the panel's controls
// accept: it gives twelve values inside them or names a fault.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "answering_frontend.h"
#include "panel/ray1.h"
#include "panel/settings_file.h"
#include "panel/settings_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AnsweringFrontend frontend;
  static const std::vector<panel::AcceptedRange> kPanel = [] {
    plat::UseFrontend(frontend);
    panel::Ray1().Load();
    return panel::AcceptedRanges(panel::Ray1());
  }();
  std::vector<int> values;
  std::string fault = panel::ParseSettings(
      std::string_view(reinterpret_cast<const char*>(data), size), kPanel, values);
  if (fault.empty()) {
    if (values.size() != kPanel.size()) std::abort();
    for (size_t k = 0; k < values.size(); ++k)
      if (values[k] < kPanel[k].low || values[k] > kPanel[k].high) std::abort();
  }
  return 0;
}
