// What a directory list shows: its directory, the rows from "/" down to it,
// then its subdirectories. Hidden ones (names beginning with ".") are left
// out; a directory that cannot be read shows no subdirectories.
#pragma once
#include <string>
#include <vector>

#include "platform/forms/item_list.h"

namespace plat {

class DirTree {
 public:
  const std::string& Path() const { return path_; }
  // Goes to dir, resolved to its physical path, and fills rows; the row of
  // dir itself is marked. False, with nothing changed, when dir is not there.
  bool Read(const std::string& dir, ItemList& rows);
  // The directory that a row stands for; empty for no row.
  std::string RowPath(int row) const;
  void Clear(ItemList& rows);

 private:
  std::string path_;
  std::vector<std::string> ancestors_;  // "/" and down to path_ itself
  std::vector<std::string> subdirs_;    // names, in byte order
};

// The current directory as getcwd gives it; empty when it is gone.
std::string CurrentDirectory();

}  // namespace plat
