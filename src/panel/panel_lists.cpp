/*
 * Holds the items of the panel's four drop-down lists and adds them to the form in table order.
 * The resolution items are padded with blanks to 14 characters, the length of kUserDefined.
 */
#include "panel/panel_lists.h"

#include <utility>
#include <vector>

namespace panel {

namespace {
// In the order the lists are filled.
const std::vector<std::pair<const char*, std::vector<const char*>>> kLists = {
    {"Pal_Cmb", {"0 HSV->RGB", "3 3-3-2 RGB", "G Grey Scale", "H Sierra HiCol"}},
    {"For_Cmb", {"t Targa", "d Dump", "r Raw"}},
    {"Res_Cmb",
     {"+w80 +h60     ", "+w160 +h120   ", "+w320 +h200   ", "+w640 +h480   ", "+w800 +h600   ",
      "+w1024 +h768  ", kUserDefined}},
    {"Dis_Cmb",
     {"0 Autodetect", "1 VGA 320x200", "2 MVGA 360x480", "3 Tseng 3000", "4 Tseng 4000",
      "5 AT&T SVGA", "6 Oak SVGA", "7 Video7 SVGA", "8 Video7 VGA", "9 Parad. SVGA",
      "A AheadA SVGA", "B AheadB SVGA", "C C&T SVGA", "D ATI Won.VGA", "E Everex SVGA",
      "F Trident SVGA", "G VESA SVGA", "O TIGA/HERC 16", "P TIGA/HERC 24"}},
};
}  // namespace

// The names in kLists must match the controls in Ray1's table. Items are added without clearing
// the list first.
void FillLists(plat::Form& ray1) {
  for (const auto& [combo, items] : kLists)
    for (const char* item : items) ray1[combo].AddItem(item);
}

}  // namespace panel
