#pragma once
// The built-in movie player for tests of the screens above it, with the
// device scripted: the files it "has" (length, frame rate, picture size, or
// an open that fails), faults for the next action of a kind, and playback
// that follows a clock the test moves (the runtime's FakeClock), so the
// position advances while playing and the end comes at the clip's length.
// The rules of the members (status words, time format, moves) are the real
// player's own; the same table of members runs on both. Every device call is
// recorded.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/Rect.h"
#include "platform/loop/Clock.h"
#include "playback/video/MovieModule.h"

namespace dw::test {

class FakeMovie : public MovieModule {
 public:
  struct Clip {
    double seconds = 65;
    // 0: a sound file (no picture, no frames).
    double fps = 25;
    long width = 320;
    long height = 180;
    // Non-zero (an mpv error code, negative): the open fails with it.
    int openError = 0;
  };

  explicit FakeMovie(const platform::Clock& clock) : clock_(clock) {}

  // The file at path opens as clip. Any other path fails to load, unless
  // a clip is set for every other path.
  void SetClip(const std::string& path, const Clip& clip) { clips_[path] = clip; }
  void SetClipForAnyOtherPath(std::optional<Clip> clip) { anyOther_ = std::move(clip); }
  // The next device action of this kind ("open", "close", "place", "pause",
  // "play", "seek", "video") fails with code (mpv's, negative).
  void FailNext(const std::string& action, int code) { failures_[action] = code; }
  // Playback speed (1 normal).
  void SetSpeed(double speed);

  // What was done to the device, in order: "open <hwnd> <path>", "close",
  // "place <left> <top> <width> <height>", "pause", "play", "seek <ms>",
  // "video off", "video on".
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The file now loaded ("" for none), the form it was opened into, where
  // its picture is placed, and whether the picture is shown.
  const std::string& LoadedPath() const { return path_; }
  long long Form() const { return form_; }
  const platform::Rect& Placed() const { return placed_; }
  bool VideoOn() const { return videoOn_; }

 protected:
  int OpenDevice(long long hwnd, const std::string& path) override;
  int CloseDevice() override;
  int PlaceDevice(long left, long top, long width, long height) override;
  int PauseDevice(bool paused) override;
  int SeekDevice(double seconds) override;
  int ShowDeviceVideo(bool on) override;
  MovieDeviceState DeviceState() const override;

 private:
  // The position now, and whether playing has reached the end (where it
  // stops, paused, as mpv does with the file kept open).
  double PositionNow(bool* ended = nullptr) const;
  // Fixes the position at now before the play state or speed changes.
  void Settle();
  void Unload();
  // The scripted fault for action, taken once (0 for none).
  int TakeFailure(const std::string& action);

  const platform::Clock& clock_;
  std::map<std::string, Clip> clips_;
  std::optional<Clip> anyOther_;
  std::map<std::string, int> failures_;
  std::vector<std::string> calls_;

  std::optional<Clip> clip_;
  std::string path_;
  long long form_ = 0;
  platform::Rect placed_{};
  bool videoOn_ = true;
  bool paused_ = true;
  // Played to the end: paused on the last frame.
  bool ended_ = false;
  double speed_ = 1;
  // The position at since_; while playing it runs on from there.
  double at_ = 0;
  platform::SteadyTime since_{};
};

}  // namespace dw::test
