// A scroll bar's value and the range it stays in.
#pragma once
#include <algorithm>

namespace plat {

class ScrollValue {
 public:
  ScrollValue(int min, int max, int value) : min_(min), max_(max), value_(value) {}
  int Get() const { return value_; }
  bool Holds(int value) const { return value >= min_ && value <= max_; }
  int Clamped(int value) const { return std::clamp(value, min_, max_); }
  // True when the value changed; value must be one the range holds.
  bool Set(int value) {
    if (value == value_) return false;
    value_ = value;
    return true;
  }

 private:
  int min_, max_, value_;
};

}  // namespace plat
