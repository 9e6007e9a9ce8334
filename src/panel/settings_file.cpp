#include "panel/settings_file.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "panel/ray1.h"
#include "panel/ray_module.h"
#include "platform/files.h"
#include "platform/frontend.h"
#include "platform/text.h"

namespace panel {

namespace {

// In the file's order: four list choices, six switches, two scroll bars.
const char* const kControls[] = {"Dis_Cmb",    "Pal_Cmb", "Res_Cmb",     "For_Cmb",
                                 "Dis_Tr_Chk", "Verb_Chk", "Pr_Ex_Chk",  "En_Ex_Chk",
                                 "Con_Tr_Chk", "Buf_Chk", "Qual_Scroll", "Aa_Scl"};
constexpr int kCount = sizeof kControls / sizeof kControls[0];

bool IsList(const plat::Control& c) { return c.kind() == plat::Kind::DropDownCombo; }

int Setting(const plat::Control& c) { return IsList(c) ? c.ListIndex() : c.Value(); }

void Apply(plat::Control& c, int value) {
  if (IsList(c)) c.SetListIndex(value);
  else c.SetValue(value);
}

struct Range {
  int low, high;
};
Range Accepted(const plat::Control& c) {
  if (IsList(c)) return {-1, c.ListCount() - 1};
  if (c.kind() == plat::Kind::CheckBox) return {0, 1};
  return {c.spec().settings.min, c.spec().settings.max};
}

// The start of a damaged item, for the warning: binary or endless items stay short.
std::string Quoted(const std::string& item) {
  constexpr size_t kShown = 16;
  return "\"" + (item.size() > kShown ? item.substr(0, kShown) + "..." : item) + "\"";
}

enum class Parsed { Whole, NoNumber, Outside16Bits };
Parsed ParseWhole(const std::string& item, int& value) {
  size_t digits = item[0] == '-' || item[0] == '+' ? 1 : 0;
  if (item.size() <= digits || item.find_first_not_of("0123456789", digits) != std::string::npos)
    return Parsed::NoNumber;
  size_t first = item.find_first_not_of('0', digits);
  if (first != std::string::npos && item.size() - first > 5) return Parsed::Outside16Bits;
  long v = std::stol(item);
  if (v < INT16_MIN || v > INT16_MAX) return Parsed::Outside16Bits;
  value = static_cast<int>(v);
  return Parsed::Whole;
}

// The twelve values, or what is wrong with the file.
std::string ParseSettings(const std::string& bytes, plat::Form& ray1, std::vector<int>& values) {
  plat::ItemReader reader(bytes);
  for (int k = 0; k < kCount; ++k) {
    if (reader.AtEnd())
      return "It holds " + std::to_string(k) + " of its " + std::to_string(kCount) + " numbers.";
    std::string item = reader.NextNumber();
    std::string which = "Number " + std::to_string(k + 1) + ", " + Quoted(item) + ",";
    int value = 0;
    switch (ParseWhole(item, value)) {
      case Parsed::NoNumber: return which + " is no whole number.";
      case Parsed::Outside16Bits: return which + " is outside 16 bits.";
      case Parsed::Whole: break;
    }
    const plat::Control& c = ray1[kControls[k]];
    Range r = Accepted(c);
    if (value < r.low || value > r.high)
      return which + " is outside " + std::to_string(r.low) + " to " + std::to_string(r.high) +
             " for " + c.name() + ".";
    values.push_back(value);
  }
  return std::string();
}

}  // namespace

void ReadSettingsFile(plat::Form& ray1) {
  if (!plat::FileExists(kSettingsFile)) return;
  plat::ReadResult read = plat::ReadWhole(kSettingsFile);
  if (!read.bytes)
    return plat::Warning(std::string(kSettingsFile) + " could not be read: " +
                         std::strerror(read.error));
  std::vector<int> values;
  std::string fault = ParseSettings(*read.bytes, ray1, values);
  if (!fault.empty())
    return plat::Warning(std::string(kSettingsFile) + " is damaged and was not applied:\r\n" +
                         fault + "\r\n'Write .CFG' will replace it.");
  for (int k = 0; k < kCount; ++k) Apply(ray1[kControls[k]], values[static_cast<size_t>(k)]);
}

void Wr_Cfg_Cmd_Click() {
  plat::Form& f = Ray1();
  std::vector<int> values;
  for (const char* name : kControls) values.push_back(Setting(f[name]));
  RAY::Write_Settings_File(kSettingsFile, plat::IntegerLine(values), "CONFIG File written!");
}

}  // namespace panel
