#pragma once
// The warning for messages from the phone program that are refused (not
// well-formed, too large, too deep, one too many waiting). A broken phone
// program can send thousands a second; the debug log gets at most one line a
// second, the next line (or the link's next tick once the second is over)
// telling how many were refused in between. The line
// gives the message's size only, never its text, numbers or names.
#include <cstdint>
#include <string>

#include "platform/loop/Clock.h"

namespace dw {

class PhoneMessageWarning {
 public:
  // Writes "WARNING! Phone link: " + what unless a line was written less
  // than a second before now; then only counts it.
  void Raise(platform::SteadyTime now, const std::string& what);
  // Writes the count held back once its second is over, so a burst's count
  // is not left waiting for the next refused message; the link's timer calls
  // it every tick.
  void Tick(platform::SteadyTime now);

 private:
  bool written_ = false;
  platform::SteadyTime last_{};
  uint64_t heldBack_ = 0;
};

}  // namespace dw
