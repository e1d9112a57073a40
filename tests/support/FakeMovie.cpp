/*
 * Plays a movie without any media: the position is worked out from a clock. at_ holds the position
 * at the moment since_, and PositionNow adds the clock time passed since then, times speed_. A
 * speed change, a pause or play, and a seek call Settle first, so that time already played is
 * counted under the old state. The device commands log themselves in calls_ and can answer a
 * failure set for their action, which is used up by one call.
 */
#include "support/FakeMovie.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>

namespace dw::test {

void FakeMovie::SetSpeed(double speed) {
  // At speed 1 for 4 s, then speed 2 for 3 s, Settle stores 4 and the position reads 4 + 3 x 2 =
  // 10. Without it all 7 s would count double.
  Settle();
  speed_ = speed;
}

int FakeMovie::TakeFailure(const std::string& action) {
  const auto it = failures_.find(action);
  if (it == failures_.end()) return 0;
  const int code = it->second;
  failures_.erase(it);
  return code;
}

// Changes nothing: a clip that has run out is reported through ended, while ended_ stays false
// until the next Settle. Without a clip the answer is -1, which Settle raises to 0.
double FakeMovie::PositionNow(bool* ended) const {
  if (ended) *ended = ended_;
  if (!clip_) return -1;
  if (paused_ || ended_) return at_;
  const double elapsed = std::chrono::duration<double>(clock_.Now() - since_).count();
  const double position = at_ + elapsed * speed_;
  if (position < clip_->seconds) return position;
  if (ended) *ended = true;
  return clip_->seconds;
}

void FakeMovie::Settle() {
  bool ended = false;
  at_ = std::max(PositionNow(&ended), 0.0);
  since_ = clock_.Now();
  if (ended && !ended_) {
    ended_ = true;
    paused_ = true;
  }
}

int FakeMovie::OpenDevice(long long hwnd, const std::string& path) {
  calls_.push_back("open " + std::to_string(hwnd) + " " + path);
  // Comes before the failure checks, so a failed open leaves no clip loaded.
  Unload();
  if (const int code = TakeFailure("open")) return code;
  if (hwnd <= 0) return MPV_ERROR_INVALID_PARAMETER;
  // Kept even when the path then fails to load, and Unload leaves it alone, so PlaceDevice still
  // works afterwards.
  form_ = hwnd;
  const auto it = clips_.find(path);
  const std::optional<Clip> clip = it != clips_.end() ? std::optional<Clip>(it->second) : anyOther_;
  if (!clip) return MPV_ERROR_LOADING_FAILED;
  if (clip->openError != 0) return clip->openError;
  clip_ = clip;
  path_ = path;
  return 0;
}

int FakeMovie::CloseDevice() {
  calls_.push_back("close");
  Unload();
  return TakeFailure("close");
}

void FakeMovie::Unload() {
  clip_.reset();
  path_.clear();
  paused_ = true;
  ended_ = false;
  videoOn_ = true;
  at_ = 0;
}

int FakeMovie::PlaceDevice(long left, long top, long width, long height) {
  calls_.push_back("place " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) + " " +
                   std::to_string(height));
  if (const int code = TakeFailure("place")) return code;
  if (form_ <= 0) return MPV_ERROR_UNINITIALIZED;  // never opened into a form
  placed_ = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
  return 0;
}

int FakeMovie::PauseDevice(bool paused) {
  calls_.push_back(paused ? "pause" : "play");
  if (const int code = TakeFailure(paused ? "pause" : "play")) return code;
  if (!clip_) return MPV_ERROR_UNINITIALIZED;
  Settle();
  // At the end a play finds nothing more to play and stays there, paused.
  paused_ = paused || ended_;
  return 0;
}

int FakeMovie::SeekDevice(double seconds) {
  calls_.push_back("seek " + std::to_string(std::lround(seconds * 1000)));
  if (const int code = TakeFailure("seek")) return code;
  if (!clip_) return MPV_ERROR_UNINITIALIZED;
  Settle();
  at_ = std::clamp(seconds, 0.0, clip_->seconds);
  // paused_ stays true after the end was reached, so seeking back needs a play to move on.
  ended_ = false;
  return 0;
}

int FakeMovie::ShowDeviceVideo(bool on) {
  calls_.push_back(on ? "video on" : "video off");
  if (const int code = TakeFailure("video")) return code;
  if (!clip_) return MPV_ERROR_UNINITIALIZED;
  videoOn_ = on;
  return 0;
}

MovieDeviceState FakeMovie::DeviceState() const {
  MovieDeviceState state;
  if (!clip_) return state;
  bool ended = false;
  state.loaded = true;
  state.duration = clip_->seconds;
  state.position = PositionNow(&ended);
  state.ended = ended;
  state.paused = paused_ || ended;
  state.speed = speed_;
  state.fps = clip_->fps;
  if (videoOn_ && clip_->fps > 0) {
    state.pictureWidth = clip_->width;
    state.pictureHeight = clip_->height;
  }
  return state;
}

}  // namespace dw::test
