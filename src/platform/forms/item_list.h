// A list of items seen through a window of rows: which item is marked,
// which is the first row shown, and what was typed to find an item. Every
// list control keeps one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ItemList {
 public:
  std::vector<std::string> items;

  int Count() const { return static_cast<int>(items.size()); }
  int Marked() const { return marked_; }
  int Top() const { return top_; }
  int Rows() const { return rows_; }
  void SetRows(int rows);
  // Clamped to the list; the marked item is scrolled into the window.
  void Mark(int index);
  void MoveMark(int delta) { Mark(marked_ + delta); }
  void Unmark() { marked_ = -1; }
  void Scroll(int delta);
  // Removes one item; the mark stays on the item it was on, or goes with it.
  void Remove(int index);
  void Clear();

  // Characters typed within this long of the one before make one prefix.
  static constexpr long kTypingGapMs = 1000;
  // The item that a character typed at nowMs finds, -1 for none: the next
  // one after the marked item that begins with it, wrapping round; typed on
  // soon after others, the first from the marked one on that begins with
  // them all. One character typed again and again steps through the items
  // that begin with it. Letters match either case; an item's leading blanks
  // (a directory list's indent) are passed over. Nothing is marked here.
  int FindTyped(std::string_view typed, long nowMs);

 private:
  void KeepMarkVisible();
  // The first item from index from on, wrapping round, that begins with prefix.
  int FindPrefix(std::string_view prefix, int from) const;
  int marked_ = -1, top_ = 0, rows_ = 1;
  std::string typed_;
  long typedAt_ = 0;
};

}  // namespace plat
