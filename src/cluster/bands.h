// A scene's rows split into bands, each rendered by a povray run of its own
// with +SR/+ER: povray 3.7 then writes an image of the full size in which
// only those rows are rendered, and the bands joined give the image of one run.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cluster {

// Rows counted from 1, both ends included, as +SR and +ER take them.
struct Rows {
  int first = 1, last = 1;
  bool operator==(const Rows& o) const { return first == o.first && last == o.last; }
};

// The rows that a povray 3.7 argv renders: all of its height (the last +H),
// or those its +SR/+ER give. Empty, with why set, when it cannot be told.
std::optional<Rows> RenderedRows(const std::vector<std::string>& argv, std::string& why);

// povray 3.7 renders (and anti-aliases) in blocks of this many rows,
// counted from the first row it renders.
constexpr int kRenderBlockRows = 32;

// At most `bands` bands, in order, of nearly the same height, each starting
// on a render block of the whole run: so the bands' blocks are the whole
// run's, and its anti-aliased pixels too. Fewer bands where the rows hold
// fewer blocks.
std::vector<Rows> SplitRows(const Rows& rows, int bands);

// The argv of one band: the scene's argv with its own rows and its output
// replaced by the band's, and povray's threads held to the band's CPUs.
std::vector<std::string> BandArgv(const std::vector<std::string>& argv, const Rows& band,
                                  const std::string& bandImage, int cpus);

}  // namespace cluster
