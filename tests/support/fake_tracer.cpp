/*
 * Splits the fake povray's log into runs: a line "run" begins one, and the lines after it are its
 * arguments.
 */
#include "support/fake_tracer.h"

#include <fstream>

namespace testing_support {

std::vector<std::vector<std::string>> RecordedRuns(const std::string& log) {
  std::vector<std::vector<std::string>> runs;
  // A log that cannot be opened gives no runs.
  std::ifstream in(log, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "run") runs.emplace_back();
    else if (!runs.empty()) runs.back().push_back(line);
  }
  return runs;
}

}  // namespace testing_support
