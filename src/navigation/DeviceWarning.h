#pragma once
// A warning that outside input can cause over and over (a noisy line, a
// receiver at the wrong speed, a sensor board sending garbage): written at
// most once a minute, the next line telling how many were held back in
// between.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/loop/Clock.h"

namespace dw {

class DeviceWarning {
 public:
  // writer names the device in the line: "GPS", "SENSORS".
  explicit DeviceWarning(std::string writer) : writer_(std::move(writer)) {}

  // Writes "WARNING! " + writer + ": " + text to the debug log unless one
  // was written less than a minute before now.
  void Raise(platform::SteadyTime now, const std::string& text);
  // Writes the count held back once its minute is over, so it does not wait
  // for the next warning like it; the device's poll calls it.
  void Tick(platform::SteadyTime now);

 private:
  std::string writer_;
  bool written_ = false;
  platform::SteadyTime last_{};
  uint64_t heldBack_ = 0;
};

}  // namespace dw
