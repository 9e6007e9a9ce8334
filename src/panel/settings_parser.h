// ORVALENT.CFG's bytes to the panel's twelve settings, apart from the form:
// the values each control accepts come with the call.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace panel {

struct AcceptedRange {
  std::string control;  // named in the fault
  int low, high;
};

// The values, one for each range and in their order, or what is wrong with
// the bytes (then values are not to be used).
std::string ParseSettings(std::string_view bytes, const std::vector<AcceptedRange>& accepted,
                          std::vector<int>& values);

}  // namespace panel
