#include "playback/SoundPlayer.h"

#include <mpv/client.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <filesystem>

#include "platform/MpvLibrary.h"
#include "platform/Runtime.h"
#include "playback/MpvHandle.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"

namespace dw {
namespace {
// Events taken in one drain; the rest wait for the next round of the loop.
constexpr int kDrainLimit = 100;
}  // namespace

SoundPlayer::SoundPlayer(platform::EventLoop& loop) : loop_(loop) {}

SoundPlayer::~SoundPlayer() {
  if (!handle_) return;
  loop_.Unwatch(watch_);
  mpv_->terminate_destroy(handle_);
  ::close(wakeFd_);
}

bool SoundPlayer::Open() {
  if (handle_) return true;
  mpv_handle* h = OpenMpvHandle(&mpv_);
  if (!h) return false;
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) {
    mpv_->terminate_destroy(h);
    return false;
  }
  handle_ = h;
  wakeFd_ = fd;
  watch_ = loop_.WatchFd(fd, POLLIN, [this](short) { Drain(); });
  mpv_->set_wakeup_callback(h, WakeLoop, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
  return true;
}

void SoundPlayer::Drain() {
  uint64_t count = 0;
  while (::read(wakeFd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
  for (int i = 0; i < kDrainLimit; ++i) {
    mpv_event* e = mpv_->wait_event(handle_, 0);
    if (e->event_id == MPV_EVENT_NONE) return;
    if (e->event_id == MPV_EVENT_END_FILE) ++ended_;
  }
  WakeLoop(reinterpret_cast<void*>(static_cast<intptr_t>(wakeFd_)));  // more are waiting
}

bool SoundPlayer::Play(const std::string& file) {
  if (!Open()) {
    WriteDebugLog("WARNING! playsound: no sound player: " + platform::MpvLibraryError());
    return false;
  }
  const char* load[] = {"loadfile", file.c_str(), "replace", nullptr};
  if (mpv_->command(handle_, load) < 0) {
    WriteDebugLog("WARNING! playsound: cannot play " + file);
    return false;
  }
  return true;
}

void PlaySoundFile(const std::string& path) {
  const std::string mapped = paths::MapDrive(path, app().shell.drivemap);
  const std::optional<std::string> found = mapped.empty() ? std::nullopt : paths::Resolve(mapped);
  // Only an ordinary file the program may read, by its full path: mpv then
  // takes it as a file, never as an address or an option.
  std::error_code ec;
  const std::string file = found ? std::filesystem::absolute(*found, ec).string() : std::string();
  if (file.empty() || ec || !paths::FileExists(file) || ::access(file.c_str(), R_OK) != 0) {
    WriteDebugLog("WARNING! playsound: no sound file " + path);
    return;
  }
  if (!app().runtime) return;
  std::shared_ptr<SoundPlayer>& sounds = app().player.Sounds;
  if (!sounds) sounds = std::make_shared<SoundPlayer>(app().runtime->Loop());
  sounds->Play(file);
}

}  // namespace dw
