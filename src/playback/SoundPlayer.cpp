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
  }
  WakeLoop(reinterpret_cast<void*>(static_cast<intptr_t>(mpv_.wakeFd)));  // more are waiting
}

bool SoundPlayer::Play(const std::string& file) {
  if (!Open()) {
    WriteDebugLog("WARNING! playsound: no sound player: " + platform::MpvLibraryError());
    return false;
  }
  const char* load[] = {"loadfile", file.c_str(), "replace", nullptr};
  if (mpv_.mpv->command(mpv_.handle, load) < 0) {
    WriteDebugLog("WARNING! playsound: cannot play " + file);
    return false;
  }
  ++started_;
  return true;
}

void SoundPlayer::Stop() {
  if (!mpv_.handle) return;
  const char* stop[] = {"stop", nullptr};
  mpv_.mpv->command(mpv_.handle, stop);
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
