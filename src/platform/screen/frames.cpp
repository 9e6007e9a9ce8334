#include "platform/screen/frames.h"

#include <utility>

#include "platform/screen/draw.h"

namespace look {

namespace {

bool Same(const Rect& a, const Rect& b) {
  return a.row == b.row && a.col == b.col && a.height == b.height && a.width == b.width;
}

const plat::Control* DroppedIn(const plat::Form& form) {
  for (const auto& c : form.Controls())
    if (c->Dropped()) return c.get();
  return nullptr;
}

}  // namespace

std::vector<Frames::ShownForm> Frames::Shown(const plat::Desktop& desktop) {
  std::vector<ShownForm> shown;
  for (const plat::Form* form : desktop.shown) {
    const plat::Control* dropped = DroppedIn(*form);
    shown.push_back({form, FormRect(*form), form->caption, form == desktop.Active(), form->Focused(),
                     form->status ? form->status() : std::string(), dropped ? ListRect(*dropped) : Rect{}});
  }
  return shown;
}

void Frames::AddControl(const plat::Control* control) {
  if (!control) return;
  Add(ControlRect(*control));
  if (control->Dropped()) Add(ListRect(*control));
}

// The cells where anything may look other than in the last frame. A control
// stands inside its form, so a form's rectangle and its open list hold all
// it draws.
void Frames::AddChanges(const std::vector<ShownForm>& now, const std::optional<Rect>& box) {
  for (size_t i = 0; i < shown_.size(); ++i) {
    const ShownForm& was = shown_[i];
    if (i < now.size() && now[i].form == was.form && Same(now[i].rect, was.rect)) continue;
    Add(was.rect);
    Add(was.openList);
  }
  for (size_t i = 0; i < now.size(); ++i) {
    const ShownForm& is = now[i];
    const ShownForm* was = i < shown_.size() && shown_[i].form == is.form ? &shown_[i] : nullptr;
    if (!was || !Same(was->rect, is.rect) || was->caption != is.caption || was->active != is.active) {
      Add(is.rect);
      Add(is.openList);
      continue;
    }
    if (was->focus != is.focus) {
      AddControl(was->focus);
      AddControl(is.focus);
    }
    if (was->status != is.status) Add({is.rect.row + is.rect.height - 1, is.rect.col, 1, is.rect.width});
    if (!Same(was->openList, is.openList)) {
      Add(was->openList);
      Add(is.openList);
    }
    for (const auto& c : is.form->Controls())
      if (c->Changed()) AddControl(c.get());
  }
  if (box_ && (!box || !Same(*box_, *box))) Add(*box_);
  // The box is drawn again whole at every frame: it is small, and its field
  // and buttons are no controls of a form.
  if (box) Add(*box);
}

// The cursor comes from the focused control of the active form, or from the
// box over it; where neither is drawn again it stays where it was.
void Frames::PlaceCursor(const plat::Desktop& desktop, const MessageBoxView* box) {
  const plat::Form* active = desktop.Active();
  const plat::Control* focus = active ? active->Focused() : nullptr;
  if (focus && !box && box_) AddControl(focus);
  Rect r = focus ? ControlRect(*focus) : Rect{};
  if (box || !focus || changed_.Meets(r.row, r.col, r.height, r.width)) grid_.cursor = Cursor{};
}

const Grid& Frames::Paint(plat::Desktop& desktop, const MessageBoxView* box) {
  const plat::ScreenSize size = desktop.screen;
  std::vector<ShownForm> now = Shown(desktop);
  std::optional<Rect> boxNow;
  if (box) boxNow = box->Frame(size.cols, size.rows);
  whole_ = desktop.repaintAll || grid_.Cols() != size.cols || grid_.Rows() != size.rows ||
           colours_ != desktop.colours;
  desktop.repaintAll = false;
  changed_ = Damage(size.cols, size.rows);
  if (whole_) {
    grid_ = Grid(size.cols, size.rows);
    changed_.AddAll();
  } else {
    AddChanges(now, boxNow);
    PlaceCursor(desktop, box);
    grid_.ClipTo(&changed_);
  }
  if (!changed_.Empty()) {
    DrawDesktop(grid_, desktop);
    if (box) box->Draw(grid_, desktop);
  }
  grid_.ClipTo(nullptr);
  for (const ShownForm& shown : now)
    for (const auto& c : shown.form->Controls()) c->Drawn();
  shown_ = std::move(now);
  box_ = boxNow;
  colours_ = desktop.colours;
  return grid_;
}

}  // namespace look
