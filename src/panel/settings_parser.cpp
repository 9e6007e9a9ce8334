/*
 * Checks a line of numbers against a list of ranges and stops at the first fault, which it returns
 * as a sentence for the user. Each item goes through ParseWhole for its form and 16-bit size, then
 * through its own control's range.
 */
#include "panel/settings_parser.h"

#include <cstdint>

#include "platform/files/text.h"

namespace panel {

namespace {

// The start of a damaged item, for the warning: binary or endless items stay short.
std::string Quoted(const std::string& item) {
  constexpr size_t kShown = 16;
  return "\"" + (item.size() > kShown ? item.substr(0, kShown) + "..." : item) + "\"";
}

enum class Parsed { Whole, NoNumber, Outside16Bits };
Parsed ParseWhole(const std::string& item, int& value) {
  // A sign is skipped but does not count as a digit, so "-" alone is no number, like an empty
  // item.
  size_t digits = !item.empty() && (item[0] == '-' || item[0] == '+') ? 1 : 0;
  if (item.size() <= digits || item.find_first_not_of("0123456789", digits) != std::string::npos)
    return Parsed::NoNumber;
  size_t first = item.find_first_not_of('0', digits);
  // Leading zeros do not count: "000012" has two digits. Six or more stop here, before std::stol
  // could throw on a value too long for it; "99999" goes on and fails the 16-bit test below.
  if (first != std::string::npos && item.size() - first > 5) return Parsed::Outside16Bits;
  long v = std::stol(item);
  if (v < INT16_MIN || v > INT16_MAX) return Parsed::Outside16Bits;
  value = static_cast<int>(v);
  return Parsed::Whole;
}

}  // namespace

std::string ParseSettings(std::string_view bytes, const std::vector<AcceptedRange>& accepted,
                          std::vector<int>& values) {
  plat::ItemReader reader(bytes);
  const std::string count = std::to_string(accepted.size());
  for (size_t k = 0; k < accepted.size(); ++k) {
    if (reader.AtEnd()) return "It holds " + std::to_string(k) + " of its " + count + " numbers.";
    std::string item = reader.NextNumber();
    std::string which = "Number " + std::to_string(k + 1) + ", " + Quoted(item) + ",";
    int value = 0;
    switch (ParseWhole(item, value)) {
      case Parsed::NoNumber: return which + " is no whole number.";
      case Parsed::Outside16Bits: return which + " is outside 16 bits.";
      case Parsed::Whole: break;
    }
    const AcceptedRange& r = accepted[k];
    if (value < r.low || value > r.high)
      return which + " is outside " + std::to_string(r.low) + " to " + std::to_string(r.high) +
             " for " + r.control + ".";
    // Values are appended, so value k belongs to range k only if the caller passes an empty
    // vector.
    values.push_back(value);
  }
  return std::string();
}

}  // namespace panel
