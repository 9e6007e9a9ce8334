// ORVALENT.CFG's parser on any bytes, with the ranges the panel's controls
// accept: it gives twelve values inside them or names a fault.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "panel/settings_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<panel::AcceptedRange> kPanel = {
      {"Dis_Cmb", -1, 18},   {"Pal_Cmb", -1, 3},   {"Res_Cmb", -1, 6},   {"For_Cmb", -1, 2},
      {"Dis_Tr_Chk", 0, 1},  {"Verb_Chk", 0, 1},   {"Pr_Ex_Chk", 0, 1},  {"En_Ex_Chk", 0, 1},
      {"Con_Tr_Chk", 0, 1},  {"Buf_Chk", 0, 1},    {"Qual_Scroll", 0, 9}, {"Aa_Scl", 0, 10}};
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
