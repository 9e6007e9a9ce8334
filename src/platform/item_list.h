// A list of items seen through a window of rows: which item is marked and
// which is the first row shown. Every list control keeps one.
#pragma once
#include <string>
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

 private:
  void KeepMarkVisible();
  int marked_ = -1, top_ = 0, rows_ = 1;
};

}  // namespace plat
