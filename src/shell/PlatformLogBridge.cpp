/*
 * Queues platform log lines until LogReady, then passes them on to the debug log; the sink's
 * lambda holds this object's address, hence its removal on destruction.
 */
#include "shell/PlatformLogBridge.h"

#include "platform/system/Log.h"
#include "shell/DebugLog.h"

namespace dw {

PlatformLogBridge::PlatformLogBridge() {
  platform::SetPlatformLogSink([this](const std::string& text) { Write(text); });
}

PlatformLogBridge::~PlatformLogBridge() { platform::SetPlatformLogSink(nullptr); }

void PlatformLogBridge::Write(const std::string& text) {
  if (ready_) {
    WriteDebugLog(text);
    return;
  }
  if (waiting_.size() < kMaxWaiting) waiting_.push_back(text);
  else ++dropped_;
}

void PlatformLogBridge::LogReady() {
  // Set before the loop, so a line arriving during the flush cannot grow waiting_ while it is
  // iterated.
  ready_ = true;
  for (const std::string& text : waiting_) WriteDebugLog(text);
  if (dropped_ > 0)
    WriteDebugLog("WARNING! " + std::to_string(dropped_) + " platform lines from the start-up were not kept");
  waiting_.clear();
  dropped_ = 0;
}

}  // namespace dw
