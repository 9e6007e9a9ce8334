#include "platform/forms/edit_history.h"

#include <algorithm>

#include "platform/files/text.h"

namespace plat {

namespace {
// One character typed, or one deleted: a CR LF counts as one.
bool OneChar(std::string_view bytes) {
  if (bytes == "\r\n") return true;
  return !bytes.empty() && NextCharEnd(bytes, 0) == bytes.size();
}
}  // namespace

bool EditHistory::Joins(size_t pos, std::string_view removed, std::string_view inserted) const {
  if (!open_ || done_ == 0 || done_ != steps_.size()) return false;
  const Edit& last = steps_.back();
  // Typing goes on where it stopped; a line end starts a step of its own.
  if (removed.empty() && OneChar(inserted) && inserted.find('\n') == std::string_view::npos)
    return last.pos + last.inserted.size() == pos && last.inserted.find('\n') == std::string::npos;
  if (!inserted.empty() || !OneChar(removed) || !last.inserted.empty()) return false;
  // With the last removal at 5, a Backspace of one byte is at 4, and 4 + 1 == 5; a Delete is at 5
  // again.
  return pos + removed.size() == last.pos || pos == last.pos;  // Backspace, Delete
}

bool EditHistory::Record(size_t pos, std::string_view removed, std::string_view inserted) {
  if (removed.empty() && inserted.empty()) return false;
  bool joins = Joins(pos, removed, inserted);
  while (steps_.size() > done_) {
    bytes_ -= Cost(steps_.back());
    steps_.pop_back();
  }
  if (joins) {
    Edit& last = steps_.back();
    bytes_ -= Cost(last);
    if (!inserted.empty()) last.inserted.append(inserted);
    else if (pos == last.pos) last.removed.append(removed);
    else last.removed.insert(0, removed), last.pos = pos;
    bytes_ += Cost(last);
  } else {
    steps_.push_back(Edit{pos, std::string(removed), std::string(inserted)});
    bytes_ += Cost(steps_.back());
    ++done_;
  }
  open_ = true;
  bool firstDrop = false;
  // The change just made stays, however large: a CANCEL or a paste of more
  // than the budget can still be undone.
  while (bytes_ > kBudget && steps_.size() > 1) {
    bytes_ -= Cost(steps_.front());
    steps_.pop_front();
    --done_;
    firstDrop = !dropped_;
    dropped_ = true;
  }
  return firstDrop;
}

// text is the text after the changes, which must run from front to back without overlapping.
// Undone steps or fewer than two applied ones leave the history as it is.
void EditHistory::JoinLast(size_t count, std::string_view text) {
  count = std::min(count, done_);
  if (count < 2 || done_ != steps_.size()) return;
  size_t first = done_ - count;
  Edit joined{steps_[first].pos, {}, {}};
  // Between two changes lies text that neither touched: each later change
  // moved only what follows it, so its position counts in the final text.
  for (size_t k = first; k < done_; ++k) {
    const Edit& e = steps_[k];
    joined.removed += e.removed;
    size_t end = e.pos + e.inserted.size();
    // Replacing each X of "aXbXc" by "YY" records steps at 1 and 4. The "b" between them is
    // text.substr(3, 1), so the joined step removes "XbX" and inserts "YYbYY" at 1.
    if (k + 1 < done_) joined.removed += text.substr(end, steps_[k + 1].pos - end);
  }
  const Edit& last = steps_.back();
  joined.inserted = std::string(text.substr(joined.pos, last.pos + last.inserted.size() - joined.pos));
  while (steps_.size() > first) {
    bytes_ -= Cost(steps_.back());
    steps_.pop_back();
  }
  steps_.push_back(std::move(joined));
  bytes_ += Cost(steps_.back());
  done_ = steps_.size();
  open_ = false;
}

const Edit* EditHistory::Undo() {
  open_ = false;
  // The pointer leads into steps_, so it has to be used before the history is changed again.
  return done_ == 0 ? nullptr : &steps_[--done_];
}

const Edit* EditHistory::Redo() {
  open_ = false;
  return done_ == steps_.size() ? nullptr : &steps_[done_++];
}

void EditHistory::Clear() {
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  open_ = false;
  dropped_ = false;
}

}  // namespace plat
