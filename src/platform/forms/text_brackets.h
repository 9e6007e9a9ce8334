// The bracket beside the caret of a multi-line text and its mate, skipping
// what the scanner calls comments and strings. Angle brackets are also
// povray's comparisons, so one pairs only within the round, square or curly
// brackets around it, and one without a mate is left unmarked: only a
// round, square or curly bracket without a mate is an error.
#pragma once
#include <cstddef>
#include <optional>

#include "platform/forms/multiline_text.h"

namespace plat {

struct BracketPair {
  size_t at;    // the bracket beside the caret
  std::optional<size_t> mate;
};

// The bracket right before the caret, else the one at it; none where an
// angle bracket has no mate.
std::optional<BracketPair> BracketBesideCaret(const MultiLineText& text);

}  // namespace plat
