/*
 * Keeps the mark and the first shown row within the list as items, rows and mark change, and finds
 * items by typed characters. Moving the mark pulls the window after it, while scrolling leaves the
 * mark where it is. Callers may change items directly, so Scroll(0) serves to bring the first row
 * back into range.
 */
#include "platform/forms/item_list.h"

#include <algorithm>

#include "platform/files/text.h"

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
  // With 5 rows from 0, marking item 7 makes 3 the first row, so 7 is the last shown.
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
  typed_.clear();
}

int ItemList::FindPrefix(std::string_view prefix, int from) const {
  for (int k = 0; k < Count(); ++k) {
    int index = (std::max(from, 0) + k) % Count();
    std::string_view item = items[static_cast<size_t>(index)];
    // In an item of blanks only, find_first_not_of gives npos; min cuts that to the item's size.
    item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
    if (item.size() >= prefix.size() && SameIgnoringCase(item.substr(0, prefix.size()), prefix))
      return index;
  }
  return -1;
}

int ItemList::FindTyped(std::string_view typed, long nowMs) {
  if (typed.empty()) return -1;
  if (typed_.empty() || nowMs < typedAt_ || nowMs - typedAt_ > kTypingGapMs) typed_.clear();
  typed_ += typed;
  typedAt_ = nowMs;
  if (typed_.size() == typed.size()) return FindPrefix(typed, marked_ + 1);
  // Starts at the marked item itself, so a longer prefix that still fits it does not move on.
  int found = FindPrefix(typed_, marked_);
  bool repeated = true;
  for (size_t at = 0; at < typed_.size() && repeated; at += typed.size())
    repeated = typed_.compare(at, typed.size(), typed) == 0;
  return found < 0 && repeated ? FindPrefix(typed, marked_ + 1) : found;
}

}  // namespace plat
