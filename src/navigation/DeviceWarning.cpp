/*
 * Raise writes or counts a warning and Tick reports a leftover count; both move last_, so a line
 * from either starts a new quiet minute.
 */
#include "navigation/DeviceWarning.h"

#include <chrono>

#include "shell/DebugLog.h"

namespace dw {

void DeviceWarning::Raise(platform::SteadyTime now, const std::string& text) {
  // Until written_ is set, last_ holds no real time and must not hold back the first warning.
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

void DeviceWarning::Tick(platform::SteadyTime now) {
  if (heldBack_ == 0 || now - last_ < std::chrono::minutes(1)) return;
  WriteDebugLog("WARNING! " + writer_ + ": " + std::to_string(heldBack_) + " more like the last warning in the last minute");
  last_ = now;
  heldBack_ = 0;
}

}  // namespace dw
