/*
 * Only a written "connected" line opens a minute; losses held back in it are counted until Tick or
 * the next written line flushes them.
 */
#include "phone/PhoneLinkLog.h"

#include <chrono>

#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr auto kPhoneLinkLogMinute = std::chrono::minutes(1);

}  // namespace

bool PhoneLinkLog::InMinute(platform::SteadyTime now) const {
  return minuteStarted_ && now - minuteStart_ < kPhoneLinkLogMinute;
}

void PhoneLinkLog::Connected(platform::SteadyTime now, int port) {
  if (InMinute(now)) return;
  // Earlier losses go out first, so the log keeps its order.
  WriteUnwritten();
  minuteStart_ = now;
  minuteStarted_ = true;
  lostWritten_ = false;
  WriteDebugLog("Phone link: connected to 127.0.0.1:" + std::to_string(port));
}

void PhoneLinkLog::Lost(platform::SteadyTime now, const std::string& why) {
  // Connected at 0 s and lost at 1, 2 and 3 s: the first loss is written, unwritten_ reaches 2.
  if (InMinute(now) && lostWritten_) {
    ++unwritten_;
    lastWhy_ = why;
    return;
  }
  WriteUnwritten();
  lostWritten_ = true;
  WriteDebugLog("Phone link: connection lost: " + why);
}

void PhoneLinkLog::Tick(platform::SteadyTime now) {
  if (unwritten_ > 0 && !InMinute(now)) WriteUnwritten();
}

void PhoneLinkLog::WriteUnwritten() {
  if (unwritten_ == 0) return;
  // The reason is the latest loss's; earlier ones may have differed.
  WriteDebugLog("Phone link: connection lost: " + lastWhy_ + " (" + std::to_string(unwritten_) +
                " more connections lost)");
  unwritten_ = 0;
}

}  // namespace dw
