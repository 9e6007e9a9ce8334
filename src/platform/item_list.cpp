/*
 * Moves the first shown row only as far as the marked item needs to be in the window, and pulls it
 * back when rows or items change.
 */
#include "platform/item_list.h"

#include <algorithm>

namespace plat {

void ItemList::SetRows(int rows) {
  rows_ = std::max(1, rows);
  Scroll(0);
  KeepMarkVisible();
}

void ItemList::Mark(int index) {
  if (items.empty()) return;
  marked_ = std::clamp(index, 0, Count() - 1);
  KeepMarkVisible();
}

void ItemList::KeepMarkVisible() {
  if (marked_ < 0) return;
  if (marked_ < top_) top_ = marked_;
  // With 5 rows, marking item 7 from the top gives 7 - 5 + 1 = 3, so items 3 to 7 show.
  if (marked_ >= top_ + rows_) top_ = marked_ - rows_ + 1;
}

void ItemList::Scroll(int delta) { top_ = std::clamp(top_ + delta, 0, std::max(0, Count() - rows_)); }

void ItemList::Remove(int index) {
  items.erase(items.begin() + index);
  if (marked_ == index) marked_ = -1;
  else if (marked_ > index) --marked_;
  Scroll(0);
}

void ItemList::Clear() {
  items.clear();
  marked_ = -1;
  top_ = 0;
}

}  // namespace plat
