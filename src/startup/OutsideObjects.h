#pragma once
// The outside objects the start-up creates by name through the object
// factory, each with the members the start-up calls (the player adapter's
// are in playback/player/PlayerAdapter.h). A name with nothing
// registered answers none, and the steps that use the object go on without it.
#include <string>

#include "platform/system/ObjectFactory.h"

namespace dw {

// A speech engine; the older kind reports when it has finished starting.
class SpeechObject : public platform::Object {
 public:
  virtual bool Initialized() = 0;
};

// The sensor interface kit.
class PhidgetInterfaceKit : public platform::Object {
 public:
  virtual void Open() = 0;
  virtual int SensorCount() = 0;
  virtual int inputcount() = 0;
  virtual int OutputCount() = 0;
};

// The names the start-up asks the factory for.
inline constexpr const char* kSpeechVoiceName = "SAPI.SpVoice";
inline constexpr const char* kOldSpeechName = "{EEE78591-FE22-11D0-8BEF-0060081841DE}";
inline constexpr const char* kPhidgetKitName = "Phidget21COM.PhidgetInterfaceKit";
inline constexpr const char* kVoiceControlName = "DW_VoiceControl.VC";

}  // namespace dw
