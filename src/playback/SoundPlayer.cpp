#include "playback/SoundPlayer.h"

#include <mpv/client.h>
#include <unistd.h>

#include <filesystem>

#include "platform/system/MpvLibrary.h"
#include "platform/Runtime.h"
#include "playback/player/MpvHandle.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"

namespace dw {
namespace {
// Events taken in one drain; the rest wait for the next round of the loop.
constexpr int kDrainLimit = 100;
// Loads whose answer is still to come, kept to name a refused file; a core
// that never answers cannot make the list grow past this.
constexpr size_t kLoadsRemembered = 32;
}  // namespace

SoundPlayer::SoundPlayer(platform::EventLoop& loop) : loop_(loop) {}

SoundPlayer::~SoundPlayer() { CloseWatchedMpv(loop_, mpv_); }

bool SoundPlayer::Open() { return mpv_.handle || OpenWatchedMpv(loop_, [this] { Drain(); }, mpv_); }

void SoundPlayer::Drain() {
  ClearWake(mpv_.wakeFd);
  for (int i = 0; i < kDrainLimit; ++i) {
    mpv_event* e = mpv_.mpv->wait_event(mpv_.handle, 0);
    if (e->event_id == MPV_EVENT_NONE) return;
    if (e->event_id == MPV_EVENT_FILE_LOADED) ++loaded_;
    if (e->event_id == MPV_EVENT_END_FILE) ++ended_;
    if (e->event_id == MPV_EVENT_COMMAND_REPLY) Answered(e->reply_userdata, e->error);
  }
  WakeLoop(reinterpret_cast<void*>(static_cast<intptr_t>(mpv_.wakeFd)));  // more are waiting
}

bool SoundPlayer::Play(const std::string& file) {
  if (!Open()) {
    WriteDebugLog("WARNING! playsound: no sound player: " + platform::MpvLibraryError());
    return false;
  }
  // Asked without waiting: mpv answers only between its own steps, and a
  // sound still opening its output may hold it for seconds. A refusal comes
  // back as the load's answer.
  const uint64_t id = nextLoad_++;
  const char* load[] = {"loadfile", file.c_str(), "replace", nullptr};
  if (mpv_.mpv->command_async(mpv_.handle, id, load) < 0) {
    WriteDebugLog("WARNING! playsound: cannot play " + file);
    return false;
  }
  if (loading_.size() >= kLoadsRemembered) loading_.pop_front();
  loading_.emplace_back(id, file);
  ++started_;
  return true;
}

void SoundPlayer::Answered(uint64_t id, int error) {
  for (auto it = loading_.begin(); it != loading_.end(); ++it) {
    if (it->first != id) continue;
    if (error < 0) WriteDebugLog("WARNING! playsound: cannot play " + it->second);
    loading_.erase(it);
    return;
  }
}

void SoundPlayer::Stop() {
  if (!mpv_.handle) return;
  const char* stop[] = {"stop", nullptr};
  mpv_.mpv->command_async(mpv_.handle, 0, stop);
}

std::optional<std::string> PlayableSoundFile(const std::string& path) {
  const std::string mapped = paths::MapDrive(path, app().shell.drivemap);
  const std::optional<std::string> found = mapped.empty() ? std::nullopt : paths::Resolve(mapped);
  if (!found) return std::nullopt;
  std::error_code ec;
  std::string file = std::filesystem::absolute(*found, ec).string();
  if (file.empty() || ec || !paths::FileExists(file) || ::access(file.c_str(), R_OK) != 0) return std::nullopt;
  return file;
}

SoundPlayer* ProgramSounds() {
  if (!app().runtime) return nullptr;
  std::shared_ptr<SoundPlayer>& sounds = app().player.Sounds;
  if (!sounds) sounds = std::make_shared<SoundPlayer>(app().runtime->Loop());
  return sounds.get();
}

void PlaySoundFile(const std::string& path) {
  const std::optional<std::string> file = PlayableSoundFile(path);
  if (!file) {
    WriteDebugLog("WARNING! playsound: no sound file " + path);
    return;
  }
  if (SoundPlayer* sounds = ProgramSounds()) sounds->Play(*file);
}

}  // namespace dw
