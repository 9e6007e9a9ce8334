// The frames of the desktop, each made from the one before by drawing again
// only what changed since: the controls marked changed, the forms whose
// place, caption, focus, open list, status or order changed, and the box
// over them. A frame of another size or colour table, or one asked whole
// (plat::Desktop::repaintAll), is drawn whole. Either way it holds exactly
// the cells that DrawDesktop and the box draw into an empty grid.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/screen/geometry.h"
#include "platform/screen/grid.h"
#include "platform/screen/message_box.h"

namespace look {

class Frames {
 public:
  // The desktop as it is now with the box, if any, over it; the controls'
  // marks are cleared.
  const Grid& Paint(plat::Desktop& desktop, const MessageBoxView* box);
  // The cells drawn again for the last frame: all of them after a whole one.
  const Damage& Changed() const { return changed_; }
  // The last frame was drawn whole, and the terminal is to be painted whole.
  bool Whole() const { return whole_; }

 private:
  // What a shown form looked like when it was drawn, beyond its controls.
  struct ShownForm {
    const plat::Form* form;
    Rect rect;
    std::string caption;
    bool active;
    const plat::Control* focus;
    std::string status;
    Rect openList;  // empty where no list is open
  };
  static std::vector<ShownForm> Shown(const plat::Desktop& desktop);
  void Add(const Rect& r) { changed_.Add(r.row, r.col, r.height, r.width); }
  void AddControl(const plat::Control* control);
  void AddChanges(const std::vector<ShownForm>& now, const std::optional<Rect>& box);
  void PlaceCursor(const plat::Desktop& desktop, const MessageBoxView* box);

  Grid grid_{0, 0};
  Damage changed_;
  bool whole_ = true;
  std::vector<ShownForm> shown_;
  std::optional<Rect> box_;
  std::array<int, 18> colours_{};
};

}  // namespace look
