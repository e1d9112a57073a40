#include "playback/speech/EspeakVoice.h"

#include <poll.h>
#include <unistd.h>

#include "platform/system/MpvLibrary.h"
#include "playback/speech/SpeechText.h"
#include "playback/speech/SpeechWorker.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A full queue is told at most this often: a skin that repeats "say" in a
// loop must not fill the log.
constexpr auto kSpeechFullWarningGap = std::chrono::minutes(1);

// Voice names are the engine's file names under its voices folder: letters,
// digits and "-", "_", "+" (a variant) only, so a setting cannot make it
// read a file elsewhere.
bool IsPlainVoiceName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name)
    if (!(text::ToLowerAscii(c) >= 'a' && text::ToLowerAscii(c) <= 'z') && !(c >= '0' && c <= '9') && c != '-' &&
        c != '_' && c != '+')
      return false;
  return true;
}

}  // namespace

std::unique_ptr<EspeakVoice> EspeakVoice::Make(platform::EventLoop& loop, EspeakVoiceOptions options) {
  const bool plainName = IsPlainVoiceName(options.voice);
  std::string error;
  bool voiceMissing = false;
  std::unique_ptr<SpeechWorker> worker =
      SpeechWorker::Start(options.dataPath, plainName ? options.voice : "en", &error, &voiceMissing);
  if (!worker) {
    WriteDebugLog("WARNING! Speech: no speech: " + error);
    return nullptr;
  }
  if (!plainName || voiceMissing)
    WriteDebugLog("WARNING! Speech: espeak-ng has no voice \"" + options.voice + "\"; its default voice speaks");
  if (!options.library) options.library = platform::Mpv;
  return std::unique_ptr<EspeakVoice>(new EspeakVoice(loop, std::move(options), std::move(worker)));
}

EspeakVoice::EspeakVoice(platform::EventLoop& loop, EspeakVoiceOptions options, std::unique_ptr<SpeechWorker> worker)
    : loop_(loop),
      options_(std::move(options)),
      worker_(std::move(worker)),
      player_(loop, options_.library, [this] { worker_->Played(); }) {
  watch_ = loop_.WatchFd(worker_->WakeFd(), POLLIN, [this](short) { TakeFinished(); });
}

EspeakVoice::~EspeakVoice() {
  loop_.Unwatch(watch_);
  // The worker first: a synthesis in progress ends at its next chunk. The
  // player then stops what mpv plays and ends its handle.
  worker_->Stop();
}

void EspeakVoice::Speak(const std::string& text, int32_t) {
  if (Pending() >= kSpeechQueueLimit) {
    WarnFull();
    return;
  }
  SpeechText prepared = PrepareSpeechText(text);
  // Never the text itself: what is spoken may be a message or a contact.
  if (prepared.cut) WriteDebugLog("WARNING! Speech: text cut to " + std::to_string(kSpeechTextLimit) + " characters");
  worker_->Queue(std::move(prepared.text));
}

void EspeakVoice::WarnFull() {
  const auto now = loop_.Now();
  if (warnedFull_ && now - lastFullWarning_ < kSpeechFullWarningGap) return;
  warnedFull_ = true;
  lastFullWarning_ = now;
  WriteDebugLog("WARNING! Speech: " + std::to_string(kSpeechQueueLimit) + " texts wait; a further one is dropped");
}

void EspeakVoice::TakeFinished() {
  uint64_t count = 0;
  while (::read(worker_->WakeFd(), &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
  while (std::optional<std::string> wav = worker_->TakeFinished()) player_.Play(std::move(*wav));
}

size_t EspeakVoice::Pending() {
  return static_cast<size_t>(worker_->Busy()) + player_.Count();
}

bool EspeakVoice::Speaking() {
  player_.Pump();
  TakeFinished();
  return Pending() > 0;
}

// Answers at once: the heartbeat and the shutdown ask again on their own.
bool EspeakVoice::WaitUntilDone(int32_t) { return !Speaking(); }

}  // namespace dw
