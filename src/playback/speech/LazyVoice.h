#pragma once
// The speech engine started when it is first needed: starting it loads the
// engine and its voice (tens of milliseconds), which the first screen does
// not need. Until something is spoken nothing is started; asking whether it
// speaks then answers no without starting it. An engine that cannot start
// is tried once (its maker logs why) and the program stays silent.
#include <functional>
#include <memory>
#include <string>

#include "playback/speech/SpeechObject.h"
#include "playback/speech/TextSpeaker.h"
#include "shell/Step.h"

namespace dw {

class LazyVoice : public SpeechObject, public TextSpeaker {
 public:
  using Maker = std::function<std::shared_ptr<platform::Object>()>;
  explicit LazyVoice(Maker make) : make_(std::move(make)) {}

  // Nothing to wait for: the engine starts when a text comes.
  bool Initialized() override { return true; }
  void Speak(const std::string& text, int32_t flags) override {
    if (TextSpeaker* engine = Engine()) engine->Speak(text, flags);
  }
  bool WaitUntilDone(int32_t ms) override {
    TextSpeaker* engine = tried_ ? Engine() : nullptr;
    return !engine || engine->WaitUntilDone(ms);
  }
  bool Speaking() override {
    TextSpeaker* engine = tried_ ? Engine() : nullptr;
    return engine && engine->Speaking();
  }

  // Whether the engine was started (a text was spoken).
  bool Started() const { return tried_; }

 private:
  TextSpeaker* Engine() {
    if (!tried_) {
      tried_ = true;
      Step("StartSpeechEngine", [&] {
        if (make_) engine_ = make_();
      });
      make_ = nullptr;
    }
    return dynamic_cast<TextSpeaker*>(engine_.get());
  }

  Maker make_;
  bool tried_ = false;
  std::shared_ptr<platform::Object> engine_;
};

}  // namespace dw
