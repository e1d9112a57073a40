#pragma once
// The speech engine as the start-up creates it by name through the object
// factory. The older kind reports when it has finished starting.
#include "platform/system/ObjectFactory.h"

namespace dw {

class SpeechObject : public platform::Object {
 public:
  virtual bool Initialized() = 0;
};

// The names the start-up asks the factory for: the newer engine, and the
// older one it falls back to when "sapi5" is off.
inline constexpr const char* kSpeechVoiceName = "SAPI.SpVoice";
inline constexpr const char* kOldSpeechName = "{EEE78591-FE22-11D0-8BEF-0060081841DE}";

}  // namespace dw
