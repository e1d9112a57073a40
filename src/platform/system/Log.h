#pragma once
// Where the platform layer's own log lines go. The program connects its
// debug log here at start-up; until then lines are dropped.
#include <functional>
#include <string>

namespace dw::platform {

using PlatformLogSink = std::function<void(const std::string&)>;
void SetPlatformLogSink(PlatformLogSink sink);
void WritePlatformLog(const std::string& text);

}  // namespace dw::platform
