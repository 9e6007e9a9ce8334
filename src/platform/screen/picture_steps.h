// Which picture of a show is up. The arrows step through them, round at
// either end; F1 shows the show's keys; any other key, a paste or a mouse
// press ends the show. Mouse moves, releases and the wheel leave it as it is.
#pragma once
#include "platform/forms/picture.h"
#include "platform/screen/input.h"

namespace look {

class PictureSteps {
 public:
  explicit PictureSteps(int count) : count_(count) {}
  int Index() const { return index_; }
  // False when the input ends the show.
  bool Take(const Input& in, plat::PictureShow& show);

 private:
  int count_;
  int index_ = 0;
};

}  // namespace look
