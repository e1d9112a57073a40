/*
 * Holds refused-message warnings to one log line a second: Raise writes or counts, Tick writes a
 * leftover count, and either write restarts the second and clears the count.
 */
#include "phone/PhoneMessageWarning.h"

#include <chrono>

#include "shell/DebugLog.h"

namespace dw {

void PhoneMessageWarning::Raise(platform::SteadyTime now, const std::string& what) {
  // Without written_, a first warning less than a second after last_'s initial value would be
  // counted instead of written.
  if (written_ && now - last_ < std::chrono::seconds(1)) {
    ++heldBack_;
    return;
  }
  std::string line = "WARNING! Phone link: " + what;
  if (heldBack_ > 0) line += " (and " + std::to_string(heldBack_) + " more refused since the last warning)";
  WriteDebugLog(line);
  written_ = true;
  last_ = now;
  heldBack_ = 0;
}

void PhoneMessageWarning::Tick(platform::SteadyTime now) {
  if (heldBack_ == 0 || now - last_ < std::chrono::seconds(1)) return;
  WriteDebugLog("WARNING! Phone link: " + std::to_string(heldBack_) + " more messages refused since the last warning");
  last_ = now;
  heldBack_ = 0;
}

}  // namespace dw
