/*
 * Feeds WAVs to mpv one at a time. Play opens the handle on first use and queues the WAV;
 * StartNext enters the front one in streams_ under a fresh number and asks mpv to load that
 * address, which mpv opens through OpenStream. mpv's events come back through Pump to Ended, which
 * withdraws the number, reports the end and starts the next. streams_ is what both mpv's threads
 * and the loop's thread reach, hence its lock.
 */
#include "playback/speech/SpeechStreamPlayer.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/system/MpvLibrary.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr const char* kSpeechProtocol = "dwspeech";
constexpr std::string_view kSpeechUriPrefix = "dwspeech://";
// Events taken in one pump; the rest wait for the next.
constexpr int kSpeechDrainLimit = 100;

// One stream mpv has open: the WAV it holds and where mpv reads.
struct SpeechStreamCookie {
  std::shared_ptr<const std::string> wav;
  uint64_t position = 0;
};

int64_t ReadSpeechStream(void* cookie, char* buffer, uint64_t bytes) {
  auto* stream = static_cast<SpeechStreamCookie*>(cookie);
  const uint64_t size = stream->wav->size();
  // At the end the count is 0, which mpv takes as the end of the stream: with 1,000 bytes and the
  // position at 900, a request for 4,096 gives 100, and the next gives 0.
  const uint64_t count = stream->position >= size ? 0 : std::min<uint64_t>(bytes, size - stream->position);
  std::memcpy(buffer, stream->wav->data() + stream->position, count);
  stream->position += count;
  return static_cast<int64_t>(count);
}

int64_t SeekSpeechStream(void* cookie, int64_t offset) {
  auto* stream = static_cast<SpeechStreamCookie*>(cookie);
  // An offset equal to the size is allowed: the next read then answers 0.
  if (offset < 0 || static_cast<uint64_t>(offset) > stream->wav->size()) return MPV_ERROR_GENERIC;
  stream->position = static_cast<uint64_t>(offset);
  return offset;
}

int64_t SpeechStreamSize(void* cookie) {
  return static_cast<int64_t>(static_cast<SpeechStreamCookie*>(cookie)->wav->size());
}

void CloseSpeechStream(void* cookie) { delete static_cast<SpeechStreamCookie*>(cookie); }

}  // namespace

SpeechStreamPlayer::SpeechStreamPlayer(platform::EventLoop& loop, LibrarySource library, std::function<void()> ended)
    : loop_(loop), library_(library), ended_(std::move(ended)) {}

SpeechStreamPlayer::~SpeechStreamPlayer() {
  // mpv's threads have ended, and every stream is closed, when this returns.
  CloseWatchedMpv(loop_, mpv_);
}

int SpeechStreamPlayer::OpenStream(void* self, char* uri, mpv_stream_cb_info* info) {
  auto* player = static_cast<SpeechStreamPlayer*>(self);
  const std::string_view text(uri);
  if (text.substr(0, kSpeechUriPrefix.size()) != kSpeechUriPrefix) return MPV_ERROR_LOADING_FAILED;
  const std::string_view digits = text.substr(kSpeechUriPrefix.size());
  uint64_t id = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (ec != std::errc() || end != digits.data() + digits.size()) return MPV_ERROR_LOADING_FAILED;
  std::shared_ptr<const std::string> wav;
  {
    std::lock_guard guard(player->streamsLock_);
    const auto found = player->streams_.find(id);
    if (found == player->streams_.end()) return MPV_ERROR_LOADING_FAILED;
    // The copied pointer keeps the WAV alive for the stream even after Ended erases its entry.
    wav = found->second;
  }
  // mpv holds the cookie from here on; CloseSpeechStream deletes it.
  info->cookie = new SpeechStreamCookie{std::move(wav), 0};
  info->read_fn = ReadSpeechStream;
  info->seek_fn = SeekSpeechStream;
  info->size_fn = SpeechStreamSize;
  info->close_fn = CloseSpeechStream;
  return 0;
}

bool SpeechStreamPlayer::Open() {
  if (mpv_.handle) return true;
  if (unplayable_) return false;
  const platform::MpvLibrary* library = library_();
  std::string why;
  if (!library) why = platform::MpvLibraryError().empty() ? "libmpv could not be opened" : platform::MpvLibraryError();
  else if (!library->stream_cb_add_ro) why = library->streamError.empty() ? "libmpv lacks mpv_stream_cb_add_ro" : library->streamError;
  else if (!OpenWatchedMpv(loop_, [this] { Pump(); }, mpv_)) why = "mpv could not be started";
  else if (library->stream_cb_add_ro(mpv_.handle, kSpeechProtocol, this, OpenStream) < 0) {
    // Open tests the handle before unplayable_, so a handle left here would make the next call
    // report success.
    CloseWatchedMpv(loop_, mpv_);
    why = "mpv refused the speech stream";
  }
  if (why.empty()) return true;
  unplayable_ = true;
  WriteDebugLog("WARNING! Speech: nothing is heard: " + why);
  return false;
}

void SpeechStreamPlayer::Play(std::string wav) {
  // An empty WAV, as a failed synthesis gives, is still reported as ended; otherwise the worker
  // would go on counting it as ahead.
  if (wav.empty() || !Open()) {
    ended_();
    return;
  }
  waiting_.push_back(std::make_shared<const std::string>(std::move(wav)));
  if (!playing_) StartNext();
}

void SpeechStreamPlayer::StartNext() {
  while (!playing_ && !waiting_.empty()) {
    const uint64_t id = nextId_++;
    {
      // Entered before the load is asked for, since mpv may open the stream on its own thread
      // before command_async returns.
      std::lock_guard guard(streamsLock_);
      streams_[id] = std::move(waiting_.front());
    }
    waiting_.pop_front();
    const std::string uri = std::string(kSpeechUriPrefix) + std::to_string(id);
    const char* load[] = {"loadfile", uri.c_str(), "replace", nullptr};
    // Asked without waiting: mpv answers only between its own steps, and a
    // voice still opening its output may hold it for seconds. A refusal
    // comes back as the load's answer, named by the stream's id.
    if (mpv_.mpv->command_async(mpv_.handle, id, load) >= 0) {
      playing_ = true;
      playingId_ = id;
      return;
    }
    {
      std::lock_guard guard(streamsLock_);
      streams_.erase(id);
    }
    ended_();
  }
}

void SpeechStreamPlayer::Ended() {
  // An end that finds nothing playing is ignored, so it is not reported to the owner.
  if (!playing_) return;
  playing_ = false;
  {
    std::lock_guard guard(streamsLock_);
    streams_.erase(playingId_);
  }
  ended_();
  StartNext();
}

void SpeechStreamPlayer::Pump() {
  if (!mpv_.handle) return;
  // Cleared before the events are taken: a wake-up that comes during the loop then stays set and
  // brings another pump.
  ClearWake(mpv_.wakeFd);
  for (int i = 0; i < kSpeechDrainLimit; ++i) {
    mpv_event* e = mpv_.mpv->wait_event(mpv_.handle, 0);
    if (e->event_id == MPV_EVENT_NONE) return;
    if (e->event_id == MPV_EVENT_END_FILE) Ended();
    // A load refused ends nothing that played: the stream counts as ended.
    if (e->event_id == MPV_EVENT_COMMAND_REPLY && e->error < 0 && playing_ && e->reply_userdata == playingId_) Ended();
  }
  WakeLoop(reinterpret_cast<void*>(static_cast<intptr_t>(mpv_.wakeFd)));  // more are waiting
}

}  // namespace dw
