#pragma once
// Speaking a text at once: what "talk" asks of the speech engine the
// start-up made (app().startup.SpeechVoice). An engine offers it beside the
// start-up's members; one that does not is not asked.
#include <cstdint>
#include <string>

namespace dw {

class TextSpeaker {
 public:
  virtual ~TextSpeaker() = default;
  // Flags 1: returns at once while it speaks; 0: the engine's default.
  virtual void Speak(const std::string& text, int32_t flags) = 0;
};

}  // namespace dw
