#include "platform/scene/scene_states.h"

#include <algorithm>

namespace plat {

void SceneStates::Reset(int lines) {
  starts_.assign(static_cast<size_t>(std::max(lines, 1)), SceneState());
  known_ = kept_ = 1;
  lastEdited_ = -1;
}

void SceneStates::Edited(int line, int removed, int added) {
  auto after = starts_.begin() + line + 1;
  after = starts_.erase(after, after + removed);
  starts_.insert(after, static_cast<size_t>(added), SceneState());
  int shift = added - removed;
  // The kept states past the known ones were found before an edit above
  // them; those found since, from this edit down, are of another scan, and
  // one of them found again tells nothing of the older ones: only an older
  // one found again does.
  if (line + 1 < known_ && kept_ > known_) lastEdited_ = std::max(lastEdited_, known_ - 1);
  // The states kept below the edit moved with their lines; those of the
  // lines it touched are unknown.
  kept_ = kept_ > line + removed ? kept_ + shift : std::min(kept_, line + 1);
  if (lastEdited_ > line + removed) lastEdited_ += shift;
  lastEdited_ = std::max(lastEdited_, line + added);
  known_ = std::min(known_, line + 1);
  kept_ = std::max(kept_, known_);
}

SceneState SceneStates::StartOf(int line, const LineAt& lineAt) {
  while (known_ <= line) {
    SceneState next = SceneStateAfter(lineAt(known_ - 1), starts_[static_cast<size_t>(known_ - 1)]);
    // Past every edited line, a state as it was means the text after it is
    // scanned as it was: the states kept from there on stand.
    if (known_ < kept_ && known_ > lastEdited_ && next == starts_[static_cast<size_t>(known_)]) {
      known_ = kept_;
      lastEdited_ = -1;
      continue;
    }
    starts_[static_cast<size_t>(known_++)] = next;
    if (known_ >= kept_) {
      kept_ = known_;
      lastEdited_ = -1;
    }
  }
  return starts_[static_cast<size_t>(line)];
}

}  // namespace plat
