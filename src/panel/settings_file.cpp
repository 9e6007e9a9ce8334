/*
 * Loads and saves the panel's settings as one line of numbers, each known only by its position in
 * kControls. Reading checks the bytes against ranges taken from the live controls, and the
 * controls change only when every number has passed. Writing collects the values in the same
 * order, so a change to the order of kControls changes what existing files mean.
 */
#include "panel/settings_file.h"

#include <string>
#include <vector>

#include "panel/ray1.h"
#include "panel/settings_parser.h"
#include "platform/files/files.h"
#include "platform/files/text.h"
#include "platform/forms/frontend.h"
#include "ray/ray_module.h"

namespace panel {

namespace {

// In the file's order: four list choices, six switches, two scroll bars.
const char* const kControls[] = {"Dis_Cmb",    "Pal_Cmb", "Res_Cmb",     "For_Cmb",
                                 "Dis_Tr_Chk", "Verb_Chk", "Pr_Ex_Chk",  "En_Ex_Chk",
                                 "Con_Tr_Chk", "Buf_Chk", "Qual_Scroll", "Aa_Scl"};
constexpr int kCount = sizeof kControls / sizeof kControls[0];

bool IsList(const plat::Control& c) { return c.kind() == plat::Kind::DropDownCombo; }

// Apply must make the same choice between index and value, or a written file would not read back.
int Setting(const plat::Control& c) { return IsList(c) ? c.ListIndex() : c.Value(); }

void Apply(plat::Control& c, int value) {
  if (IsList(c)) c.SetListIndex(value);
  else c.SetValue(value);
}

}  // namespace

std::vector<AcceptedRange> AcceptedRanges(plat::Form& ray1) {
  std::vector<AcceptedRange> ranges;
  for (const char* name : kControls) {
    const plat::Control& c = ray1[name];
    // -1 is accepted beside the entries' own indexes: a list of four takes -1 to 3.
    if (IsList(c)) ranges.push_back({name, -1, c.ListCount() - 1});
    else if (c.kind() == plat::Kind::CheckBox) ranges.push_back({name, 0, 1});
    else ranges.push_back({name, c.spec().options.min, c.spec().options.max});
  }
  return ranges;
}

void ReadSettingsFile(plat::Form& ray1) {
  plat::ReadResult read = plat::ReadFile(kSettingsFile, RAY::kSettingsFileLimit);
  // A missing file is no fault: the panel keeps its state without a warning.
  if (read.missing) return;
  if (!read.bytes)
    return plat::Warning(std::string(kSettingsFile) + " could not be read:\r\n" + read.reason);
  std::vector<int> values;
  // A file over the limit is not parsed, as its last number could be cut short.
  std::string fault = read.whole ? ParseSettings(*read.bytes, AcceptedRanges(ray1), values)
                                 : "It is longer than " + std::to_string(RAY::kSettingsFileLimit) +
                                       " bytes.";
  if (!fault.empty())
    return plat::Warning(std::string(kSettingsFile) + " is damaged and was not applied:\r\n" +
                         fault + "\r\n'Write .CFG' will replace it.");
  // Without a fault there is one value for each range, so values holds kCount entries here.
  for (int k = 0; k < kCount; ++k) Apply(ray1[kControls[k]], values[static_cast<size_t>(k)]);
}

void Wr_Cfg_Cmd_Click() {
  plat::Form& f = Ray1();
  std::vector<int> values;
  for (const char* name : kControls) values.push_back(Setting(f[name]));
  RAY::WriteSettingsFile(kSettingsFile, plat::IntegerLine(values), "CONFIG File written!");
}

}  // namespace panel
