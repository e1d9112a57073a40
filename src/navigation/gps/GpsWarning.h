#pragma once
// A warning that outside input can cause over and over (a noisy line, a
// receiver at the wrong speed): written at most once a minute, the next
// line telling how many were held back in between.
#include <cstdint>
#include <string>

#include "platform/loop/Clock.h"

namespace dw {

class GpsWarning {
 public:
  // Writes "WARNING! GPS: " + text to the debug log unless one was written
  // less than a minute before now.
  void Raise(platform::SteadyTime now, const std::string& text);
  uint64_t HeldBack() const { return heldBack_; }

 private:
  bool written_ = false;
  platform::SteadyTime last_{};
  uint64_t heldBack_ = 0;
};

}  // namespace dw
