#pragma once
// libespeak-ng, opened on first use instead of linked: the library brings
// the sound servers' client libraries with it, which a program that never
// speaks should not map at every start.
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <string>

namespace dw::platform {

struct EspeakLibrary {
  decltype(&::espeak_ng_InitializePath) InitializePath;
  decltype(&::espeak_ng_Initialize) Initialize;
  decltype(&::espeak_ng_InitializeOutput) InitializeOutput;
  decltype(&::espeak_ng_Terminate) Terminate;
  decltype(&::espeak_ng_GetStatusCodeMessage) GetStatusCodeMessage;
  decltype(&::espeak_ng_ClearErrorContext) ClearErrorContext;
  decltype(&::espeak_ng_GetSampleRate) GetSampleRate;
  decltype(&::espeak_ng_SetVoiceByName) SetVoiceByName;
  decltype(&::espeak_ng_Synthesize) Synthesize;
  decltype(&::espeak_SetSynthCallback) SetSynthCallback;
};

// The opened library, or null when it cannot be opened or lacks a function
// (the reason is then EspeakLibraryError()); the first attempt's outcome is
// kept. Safe to call from any thread.
const EspeakLibrary* Espeak();
const std::string& EspeakLibraryError();

}  // namespace dw::platform
