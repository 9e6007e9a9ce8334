// The scanner's state at every line start of a text, kept between paints so
// that a key costs the lines it changes, not the text before them. An edit
// forgets the states below its line; they are found again only as far as a
// paint asks, and where a state found again is the one kept before the edit,
// the rest kept are right again too.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/scene/scene_lexer.h"

namespace plat {

class SceneStates {
 public:
  using LineAt = std::function<std::string_view(int line)>;

  // A text of that many lines, nothing known of it.
  void Reset(int lines);
  // Lines [line + 1, line + 1 + removed) went and added came in their place;
  // line itself changed.
  void Edited(int line, int removed, int added);
  // The state where a line starts, scanning from the last one known.
  SceneState StartOf(int line, const LineAt& lineAt);
  // How many line starts are known right now: for tests and benchmarks.
  int KnownLines() const { return known_; }

 private:
  std::vector<SceneState> starts_;  // one per line; past known_ as they were before an edit
  int known_ = 1;                   // starts_[0, known_) are right
  int kept_ = 1;                    // starts_[known_, kept_) may be right again
  int lastEdited_ = -1;             // the lowest a kept state may be taken up again is below it
};

}  // namespace plat
