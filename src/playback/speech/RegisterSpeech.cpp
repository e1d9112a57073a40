/*
 * Both names share one maker, which reads the voice setting anew at each creation, so a changed
 * setting counts from the next engine made.
 */
#include "playback/speech/RegisterSpeech.h"

#include "playback/speech/EspeakVoice.h"
#include "shell/App.h"

namespace dw {

void RegisterSpeech(platform::ObjectFactory& factory, platform::EventLoop& loop) {
  auto make = [&loop]() -> std::unique_ptr<platform::Object> {
    EspeakVoiceOptions options;
    options.voice = app().shell.speechvoice;
    return EspeakVoice::Make(loop, std::move(options));
  };
  factory.Register(kSpeechVoiceName, make);
  factory.Register(kOldSpeechName, make);
}

}  // namespace dw
