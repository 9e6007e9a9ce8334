#include "panel/panel_settings.h"

namespace panel {

namespace {
bool Listed(plat::Kind k) { return k == plat::Kind::DropDownCombo || k == plat::Kind::SimpleCombo; }
bool Typed(plat::Kind k) { return k == plat::Kind::TextBox || Listed(k); }
bool Valued(plat::Kind k) {
  return k == plat::Kind::CheckBox || k == plat::Kind::OptionButton || k == plat::Kind::HScrollBar;
}
}  // namespace

PanelSettings PanelSettingsOf(const plat::Form& ray1) {
  PanelSettings settings;
  for (const auto& c : ray1.Controls()) {
    plat::Kind k = c->kind();
    if (!Typed(k) && !Valued(k)) continue;
    settings.push_back({c->name(), Listed(k) ? c->ListIndex() : -1, Valued(k) ? c->Value() : 0,
                        Typed(k) ? c->Text() : std::string()});
  }
  return settings;
}

// Values and choices first: a scroll bar's Change writes its box, and a
// choice its list's text; the texts as they stood come after.
void PutBack(const PanelSettings& settings, plat::Form& ray1) {
  for (const ControlSetting& s : settings) {
    plat::Control& c = ray1[s.control];
    if (Listed(c.kind())) c.SetListIndex(s.listIndex);
    else if (Valued(c.kind())) c.SetValue(s.value);
  }
  for (const ControlSetting& s : settings)
    if (Typed(ray1[s.control].kind())) ray1[s.control].SetText(s.text);
}

}  // namespace panel
