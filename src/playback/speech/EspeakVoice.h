#pragma once
// The speech engine on espeak-ng, as the start-up makes it by either of its
// names: texts are synthesised on a worker thread of ours and heard
// through libmpv, one after another. Speak never waits, whatever its flags.
//
// Speaking and WaitUntilDone first do the event loop's share of the work
// themselves (a finished text handed to mpv, mpv's events taken), so they
// are right even where the loop does not run meanwhile (the shutdown's wait).
#include <chrono>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "playback/speech/SpeechObject.h"
#include "playback/speech/SpeechStreamPlayer.h"
#include "playback/speech/TextSpeaker.h"

namespace dw {

class SpeechWorker;

// Texts accepted and not yet heard, at most.
inline constexpr size_t kSpeechQueueLimit = 16;

struct EspeakVoiceOptions {
  std::string dataPath;     // "" = the engine's own data
  std::string voice = "en";
  SpeechStreamPlayer::LibrarySource library = nullptr;  // null = the program's libmpv
};

class EspeakVoice : public SpeechObject, public TextSpeaker {
 public:
  // Null, with one "WARNING! Speech: " line, when the engine cannot start;
  // a voice the engine lacks is one "WARNING! " line and its default voice.
  static std::unique_ptr<EspeakVoice> Make(platform::EventLoop& loop, EspeakVoiceOptions options);
  ~EspeakVoice() override;

  bool Initialized() override { return true; }
  void Speak(const std::string& text, int32_t flags) override;
  bool WaitUntilDone(int32_t ms) override;
  bool Speaking() override;

  // Texts accepted and not yet heard.
  size_t Pending();

 private:
  EspeakVoice(platform::EventLoop& loop, EspeakVoiceOptions options, std::unique_ptr<SpeechWorker> worker);
  void TakeFinished();
  void WarnFull();

  platform::EventLoop& loop_;
  EspeakVoiceOptions options_;
  std::unique_ptr<SpeechWorker> worker_;
  platform::EventLoop::WatchId watch_ = 0;
  SpeechStreamPlayer player_;
  std::chrono::steady_clock::time_point lastFullWarning_{};
  bool warnedFull_ = false;
};

}  // namespace dw
