// The changes made to a text, to undo and redo them step by step. A change
// is kept as what it removed and inserted where, never as a copy of the
// text; typing in a row and deleting in a row join one step. The oldest
// steps go when the history would keep more than kBudget bytes; the newest
// stays, however large.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace plat {

struct Edit {
  size_t pos = 0;
  std::string removed, inserted;
};

class EditHistory {
 public:
  static constexpr size_t kBudget = 1 << 20;

  // A change just made: the steps undone before it are gone. True when it
  // made the history drop its oldest step for the first time since Clear.
  bool Record(size_t pos, std::string_view removed, std::string_view inserted);
  // The next change starts a step of its own.
  void Break() { open_ = false; }
  // The last steps made one: changes made one after another, each after the
  // one before it in the text, that are now the text's bytes from the first
  // one's start on. As many of them as the budget kept are joined.
  void JoinLast(size_t count, std::string_view text);
  // The step to undo or redo, or none; the history moves past it.
  const Edit* Undo();
  const Edit* Redo();
  void Clear();
  // The bytes the history keeps, steps counted with their own size.
  size_t Bytes() const { return bytes_; }

 private:
  bool Joins(size_t pos, std::string_view removed, std::string_view inserted) const;
  static size_t Cost(const Edit& e) { return sizeof(Edit) + e.removed.capacity() + e.inserted.capacity(); }
  std::deque<Edit> steps_;
  size_t done_ = 0;  // the steps before this one are in the text
  size_t bytes_ = 0;
  bool open_ = false;  // the last step may take the next change
  bool dropped_ = false;  // a step went for the budget since Clear
};

}  // namespace plat
