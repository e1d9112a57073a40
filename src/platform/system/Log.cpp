/*
 * Holds one replaceable sink, created on first use so that it exists whenever a caller needs it.
 */
#include "platform/system/Log.h"

namespace dw::platform {

namespace {
PlatformLogSink& Sink() {
  static PlatformLogSink sink;
  return sink;
}
}  // namespace

void SetPlatformLogSink(PlatformLogSink sink) { Sink() = std::move(sink); }

void WritePlatformLog(const std::string& text) {
  if (Sink()) Sink()(text);
}

}  // namespace dw::platform
