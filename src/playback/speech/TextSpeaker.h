#pragma once
// What the program asks of the speech engine the start-up made
// (app().startup.SpeechVoice) beside the start-up's own members: speak a
// text, and tell whether it has finished. An engine that does not offer it
// is not asked.
#include <cstdint>
#include <string>

namespace dw {

class TextSpeaker {
 public:
  virtual ~TextSpeaker() = default;
  // Flags 1: returns at once while it speaks; 0: the engine's default.
  virtual void Speak(const std::string& text, int32_t flags) = 0;
  // True when nothing is spoken any more; waits at most ms for it.
  virtual bool WaitUntilDone(int32_t ms) = 0;
  // True while a text waits, is being prepared or is heard.
  virtual bool Speaking() = 0;
};

}  // namespace dw
