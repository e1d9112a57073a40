#pragma once
// One movie on a libmpv handle of its own, drawn by mpv's software renderer
// into a MovieView. mpv's threads never touch our state: its wake-up and
// frame callbacks only write the handle's eventfd, and the event loop then
// drains mpv's events and draws the new frame on its own thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/loop/EventLoop.h"
#include "playback/player/MpvHandle.h"
#include "playback/video/MovieModule.h"

struct mpv_render_context;

namespace dw {

namespace platform {
struct MpvLibrary;
}

class MovieView;

class MpvMovieHandle {
 public:
  // view answers where frames go now (null when nowhere: the form is gone);
  // asked at every frame, since the form may be unloaded meanwhile.
  // library answers the opened libmpv (platform::Mpv in the program); its
  // render group draws the pictures.
  using LibrarySource = const platform::MpvLibrary* (*)();
  MpvMovieHandle(platform::EventLoop& loop, std::function<MovieView*()> view, LibrarySource library);
  ~MpvMovieHandle();
  MpvMovieHandle(const MpvMovieHandle&) = delete;
  MpvMovieHandle& operator=(const MpvMovieHandle&) = delete;

  // Opens the handle and its renderer; false, with the reason in *why,
  // when the library, the handle or the software renderer cannot be had.
  bool Open(std::string* why);
  bool IsOpen() const { return ctx_ != nullptr; }

  // Loads path paused and waits (the loop pumping, at most limit) until it
  // is loaded and its first frame decoded, or has failed: 0, or mpv's error
  // code (negative). A file that loads but is slow to show its first frame
  // still counts as loaded when the limit passes.
  int Load(const std::string& path, std::chrono::milliseconds limit);
  // Whether a Load is waiting now.
  bool Loading() const { return loading_; }
  bool Loaded() const { return IsOpen() && load_ == LoadState::Loaded; }
  // Pauses or unpauses: 0 or mpv's error code.
  int SetPaused(bool paused);
  // Moves to seconds (exactly, not to a key frame). mpv moves a moment
  // later: until it has, the position answers the target.
  int Seek(double seconds);
  // Selects the picture again, or none (the sound plays on).
  int ShowVideo(bool on);
  // Stops and unloads the file: 0 or mpv's error code.
  int Stop();
  // What the file and mpv's playback are now.
  MovieDeviceState State() const;
  // Draws the current frame again at once (the view changed its size).
  void Redraw();

  // Seconds into the file (the target of a move still under way), -1 when
  // none is loaded.
  double Position() const;
  // The loop's time spent inside the renderer, and the frames it drew or
  // consumed unseen, since the handle opened.
  std::chrono::nanoseconds RenderTime() const { return renderTime_; }
  int64_t FramesDrawn() const { return framesDrawn_; }
  int64_t FramesSkipped() const { return framesSkipped_; }
  // Frames mpv dropped (its decoder and its timing together), 0 when it
  // does not say.
  int64_t FramesDropped() const;

 private:
  void Drain();
  void TakeEvents();
  // Draws a frame into the view, or consumes it unseen when the view is
  // hidden (mpv's video thread would otherwise wait for each frame).
  void RenderFrame();
  void RenderInto(MovieView& view);
  int RenderCall(uint32_t* pixels, int width, int height, bool skip);
  void SkipFrame();
  void RedrawIfShownAgain();
  void Close();
  bool Seeking() const;
  double DoubleProperty(const char* name) const;
  bool FlagProperty(const char* name) const;

  platform::EventLoop& loop_;
  std::function<MovieView*()> view_;
  LibrarySource library_;
  // The render group's library, set while the renderer is open.
  const platform::MpvLibrary* render_ = nullptr;
  WatchedMpv mpv_;
  mpv_render_context* ctx_ = nullptr;
  platform::EventLoop::SourceId source_ = 0;
  enum class LoadState { None, Waiting, Loaded, Failed };
  LoadState load_ = LoadState::None;
  int loadError_ = 0;
  bool loading_ = false;
  // The first frame after the load, or after a move, is ready.
  bool restarted_ = false;
  // A move asked for and not yet made, and where to.
  bool seeking_ = false;
  double seekTarget_ = 0;
  platform::SteadyTime seekAsked_{};
  static constexpr std::chrono::seconds kSeekPatience{3};
  // Frames a second as last read: mpv stops answering while the picture is
  // switched off.
  mutable double fps_ = 0;
  bool videoOff_ = false;
  // A frame came while the view was hidden: draw it when it shows again.
  bool stale_ = false;
  std::chrono::nanoseconds renderTime_{0};
  int64_t framesDrawn_ = 0;
  int64_t framesSkipped_ = 0;
};

}  // namespace dw
