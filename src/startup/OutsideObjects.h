#pragma once
// The outside objects the start-up creates by name through the object
// factory, each with the members the start-up calls (the player adapter's
// are in playback/player/PlayerAdapter.h). A name with nothing
// registered answers none, and the steps that use the object go on without it.
#include <string>

#include "platform/system/ObjectFactory.h"
#include "playback/speech/SpeechObject.h"

namespace dw {

// The sensor interface kit.
class PhidgetInterfaceKit : public platform::Object {
 public:
  virtual void Open() = 0;
  virtual int SensorCount() = 0;
  virtual int inputcount() = 0;
  virtual int OutputCount() = 0;
  // The raw reading of analog input index (from 0); 0 when it cannot be
  // read (no such input, the kit gone).
  virtual int SensorValue(int index) = 0;
  // Digital outputs and inputs, numbered from 0. An index the kit does not
  // have reads false, and setting it changes nothing.
  virtual bool OutputState(int index) = 0;
  virtual void SetOutputState(int index, bool on) = 0;
  virtual bool InputState(int index) = 0;
};

// The names the start-up asks the factory for.
inline constexpr const char* kPhidgetKitName = "Phidget21COM.PhidgetInterfaceKit";
inline constexpr const char* kVoiceControlName = "DW_VoiceControl.VC";

}  // namespace dw
