#include "navigation/DeviceWarning.h"

#include <chrono>

#include "shell/DebugLog.h"

namespace dw {

void DeviceWarning::Raise(platform::SteadyTime now, const std::string& text) {
  if (written_ && now - last_ < std::chrono::minutes(1)) {
    ++heldBack_;
    return;
  }
  std::string line = "WARNING! " + writer_ + ": " + text;
  if (heldBack_ > 0) line += " (" + std::to_string(heldBack_) + " more like it in the last minute)";
  WriteDebugLog(line);
  written_ = true;
  last_ = now;
  heldBack_ = 0;
}

}  // namespace dw
