// The line on the terminal's bottom row while a scene of the batch renders:
// "Scene 2 of 5: CHESS.POV  render 43%  0:12, about 0:16 left", the pass
// named as povray goes through it ("photons", "radiosity pretrace",
// "render"), its percent never falling, the time left only once its
// estimate is steady, the clock the run's time without the time the panel
// was stopped, as the relay counts it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "trace/time_left.h"
#include "tracer/tracer_progress.h"

namespace panel {

class ProgressRows {
 public:
  // scene counts from 1; pretraceFirst: the scene asks for radiosity.
  ProgressRows(size_t scene, size_t scenes, std::string name, bool pretraceFirst)
      : head_("Scene " + std::to_string(scene) + " of " + std::to_string(scenes) + ": " + std::move(name) + "  "),
        progress_(pretraceFirst) {}
  // The row after the tracer's text since the last call, at `seconds` of
  // the run.
  std::string Next(std::string_view text, double seconds);

 private:
  std::string head_;
  plat::RenderProgress progress_;
  TimeLeft left_;
  std::optional<plat::RenderPass> pass_;
};

}  // namespace panel
