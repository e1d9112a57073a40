#include "playback/video/MpvMovieHandle.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <array>
#include <charconv>
#include <cmath>

#include "platform/pictures/PictureMemory.h"
#include "platform/system/MpvLibrary.h"
#include "playback/video/MovieView.h"

namespace dw {
namespace {

// Set after mpv.conf's include, so a "vo=" line in the shared file cannot
// open a window of mpv's own: the picture goes to our renderer only, and it
// fills its rectangle (the zoom modes choose the rectangle).
constexpr std::pair<const char*, const char*> kMovieHandleOptions[] = {
    {"vo", "libmpv"},   {"vid", "auto"},   {"keep-open", "yes"},          {"keepaspect", "no"},
    {"hwdec", "no"},    {"osd-level", "0"}, {"video-timing-offset", "0"},
};

}  // namespace

MpvMovieHandle::MpvMovieHandle(platform::EventLoop& loop, std::function<MovieView*()> view, LibrarySource library)
    : loop_(loop), view_(std::move(view)), library_(library) {}

MpvMovieHandle::~MpvMovieHandle() { Close(); }

bool MpvMovieHandle::Open(std::string* why) {
  if (IsOpen()) return true;
  const platform::MpvLibrary* lib = library_();
  if (!lib) {
    *why = platform::MpvLibraryError().empty() ? "libmpv could not be opened" : platform::MpvLibraryError();
    return false;
  }
  if (!lib->HasRender()) {
    *why = lib->renderError;
    return false;
  }
  if (!OpenWatchedMpv(loop_, [this] { Drain(); }, mpv_, kMovieHandleOptions)) {
    *why = "mpv could not be started";
    return false;
  }
  // The renderer is made at once, before anything is loaded: a file loaded
  // without it would find no video output.
  char api[] = MPV_RENDER_API_TYPE_SW;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (const int r = lib->render_context_create(&ctx_, mpv_.handle, params); r < 0) {
    ctx_ = nullptr;
    *why = "mpv has no software renderer (error " + std::to_string(r) + ")";
    CloseWatchedMpv(loop_, mpv_);
    return false;
  }
  render_ = lib;
  lib->render_context_set_update_callback(ctx_, WakeLoop, reinterpret_cast<void*>(static_cast<intptr_t>(mpv_.wakeFd)));
  source_ = loop_.AddSource([this] { RedrawIfShownAgain(); });
  return true;
}

void MpvMovieHandle::Close() {
  if (source_) loop_.RemoveSource(source_);
  source_ = 0;
  // The renderer goes before the handle it draws for.
  if (ctx_) render_->render_context_free(ctx_);
  ctx_ = nullptr;
  const bool wasOpen = mpv_.handle != nullptr;
  CloseWatchedMpv(loop_, mpv_);
  load_ = LoadState::None;
  // The film's decoder threads have ended and their frames are freed: what
  // they took goes back to the system now, not when the heap next shrinks.
  if (wasOpen) platform::GiveBackFreedMemory();
}

int MpvMovieHandle::Load(const std::string& path, std::chrono::milliseconds limit) {
  if (!IsOpen()) return MPV_ERROR_UNINITIALIZED;
  if (loading_) return MPV_ERROR_INVALID_PARAMETER;
  int flag = 1;
  mpv_.mpv->set_property(mpv_.handle, "pause", MPV_FORMAT_FLAG, &flag);
  // The path is one argument of its own: no character in it is read as
  // command syntax.
  const char* args[] = {"loadfile", path.c_str(), "replace", nullptr};
  load_ = LoadState::Waiting;
  stale_ = false;
  restarted_ = false;
  seeking_ = false;
  videoOff_ = false;
  fps_ = 0;
  if (const int r = mpv_.mpv->command(mpv_.handle, args); r < 0) {
    load_ = LoadState::Failed;
    return r;
  }
  loading_ = true;
  // Waits for the first frame too, so the picture's size and rate are known
  // when the open returns.
  loop_.RunUntil([this] { return load_ == LoadState::Failed || (load_ == LoadState::Loaded && restarted_); },
                 limit);
  loading_ = false;
  if (load_ == LoadState::Loaded) return 0;
  if (load_ == LoadState::Failed) return loadError_;
  Stop();
  return MPV_ERROR_GENERIC;
}

int MpvMovieHandle::SetPaused(bool paused) {
  if (!Loaded()) return MPV_ERROR_UNINITIALIZED;
  int flag = paused ? 1 : 0;
  return mpv_.mpv->set_property(mpv_.handle, "pause", MPV_FORMAT_FLAG, &flag);
}

int MpvMovieHandle::Seek(double seconds) {
  if (!Loaded()) return MPV_ERROR_UNINITIALIZED;
  // Written without the locale: mpv reads "." as the decimal point.
  char target[32] = {};
  std::to_chars(target, target + sizeof target - 1, seconds, std::chars_format::fixed, 3);
  const char* args[] = {"seek", target, "absolute+exact", nullptr};
  const int r = mpv_.mpv->command(mpv_.handle, args);
  if (r == 0) {
    seeking_ = true;
    seekTarget_ = seconds;
    seekAsked_ = loop_.Now();
  }
  return r;
}

int MpvMovieHandle::ShowVideo(bool on) {
  if (!Loaded()) return MPV_ERROR_UNINITIALIZED;
  const int r = mpv_.mpv->set_property_string(mpv_.handle, "vid", on ? "auto" : "no");
  if (r == 0) videoOff_ = !on;
  return r;
}

int MpvMovieHandle::Stop() {
  if (!IsOpen()) return MPV_ERROR_UNINITIALIZED;
  const char* args[] = {"stop", nullptr};
  load_ = LoadState::None;
  seeking_ = false;
  return mpv_.mpv->command(mpv_.handle, args);
}

double MpvMovieHandle::DoubleProperty(const char* name) const {
  double value = -1;
  if (mpv_.mpv->get_property(mpv_.handle, name, MPV_FORMAT_DOUBLE, &value) < 0 || !std::isfinite(value)) return -1;
  return value;
}

int64_t MpvMovieHandle::FramesDropped() const {
  int64_t total = 0;
  for (const char* name : {"frame-drop-count", "decoder-frame-drop-count"}) {
    int64_t value = 0;
    if (IsOpen() && mpv_.mpv->get_property(mpv_.handle, name, MPV_FORMAT_INT64, &value) >= 0 && value > 0)
      total += value;
  }
  return total;
}

bool MpvMovieHandle::FlagProperty(const char* name) const {
  int flag = 0;
  return mpv_.mpv->get_property(mpv_.handle, name, MPV_FORMAT_FLAG, &flag) >= 0 && flag != 0;
}

bool MpvMovieHandle::Seeking() const {
  // A move mpv never reports made (a file it cannot seek in) stops being
  // answered after a while.
  return seeking_ && loop_.Now() - seekAsked_ < kSeekPatience;
}

MovieDeviceState MpvMovieHandle::State() const {
  MovieDeviceState state;
  if (!Loaded()) return state;
  state.loaded = true;
  state.duration = DoubleProperty("duration");
  state.position = Position();
  state.paused = FlagProperty("pause");
  state.ended = !Seeking() && FlagProperty("eof-reached");
  if (const double speed = DoubleProperty("speed"); speed >= 0) state.speed = speed;
  if (const double fps = DoubleProperty("container-fps"); fps > 0) fps_ = fps;
  state.fps = fps_;
  int64_t width = 0, height = 0;
  // mpv lets the picture go a moment after it is switched off.
  if (!videoOff_ && mpv_.mpv->get_property(mpv_.handle, "video-params/dw", MPV_FORMAT_INT64, &width) >= 0 &&
      mpv_.mpv->get_property(mpv_.handle, "video-params/dh", MPV_FORMAT_INT64, &height) >= 0 && width > 0 &&
      height > 0) {
    state.pictureWidth = static_cast<long>(width);
    state.pictureHeight = static_cast<long>(height);
  }
  return state;
}

double MpvMovieHandle::Position() const {
  if (!Loaded()) return -1;
  return Seeking() ? seekTarget_ : DoubleProperty("time-pos");
}

void MpvMovieHandle::Drain() {
  ClearWake(mpv_.wakeFd);
  TakeEvents();
  if (!ctx_) return;
  if (render_->render_context_update(ctx_) & MPV_RENDER_UPDATE_FRAME) RenderFrame();
}

void MpvMovieHandle::TakeEvents() {
  // Bounded: a flood of events waits for the next wake-up.
  for (int i = 0; i < 256; ++i) {
    const mpv_event* e = mpv_.mpv->wait_event(mpv_.handle, 0);
    if (!e || e->event_id == MPV_EVENT_NONE) return;
    if (e->event_id == MPV_EVENT_FILE_LOADED && load_ == LoadState::Waiting) {
      load_ = LoadState::Loaded;
    } else if (e->event_id == MPV_EVENT_PLAYBACK_RESTART) {
      restarted_ = true;
      seeking_ = false;
    } else if (e->event_id == MPV_EVENT_END_FILE && load_ == LoadState::Waiting) {
      const auto* end = static_cast<const mpv_event_end_file*>(e->data);
      load_ = LoadState::Failed;
      loadError_ = end && end->reason == MPV_END_FILE_REASON_ERROR && end->error < 0 ? end->error
                                                                                      : MPV_ERROR_NOTHING_TO_PLAY;
    } else if (e->event_id == MPV_EVENT_END_FILE && load_ == LoadState::Loaded) {
      // The file broke off while playing: nothing is loaded any more (an
      // end of the file keeps it loaded, paused at its last frame).
      load_ = LoadState::None;
    }
  }
  // More are waiting: come back for them.
  WakeLoop(reinterpret_cast<void*>(static_cast<intptr_t>(mpv_.wakeFd)));
}

void MpvMovieHandle::RenderFrame() {
  MovieView* view = view_ ? view_() : nullptr;
  if (view && view->ReachesScreen() && !view->Picture().Empty()) RenderInto(*view);
  else SkipFrame();
}

// One call of the renderer into pixels (width × height, rows of width
// pixels). It returns after the pixel work: by default the call waits out
// the frame's display time, which would hold our one loop for most of every
// frame. With skip, the frame is taken and nothing drawn.
int MpvMovieHandle::RenderCall(uint32_t* pixels, int width, int height, bool skip) {
  int size[2] = {width, height};
  char format[] = "bgr0";
  size_t stride = static_cast<size_t>(width) * sizeof(uint32_t);
  int block = 0;
  int skipRendering = skip ? 1 : 0;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                               {MPV_RENDER_PARAM_SW_FORMAT, format},
                               {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                               {MPV_RENDER_PARAM_SW_POINTER, pixels},
                               {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                               {MPV_RENDER_PARAM_SKIP_RENDERING, &skipRendering},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  const auto start = std::chrono::steady_clock::now();
  const int r = render_->render_context_render(ctx_, params);
  renderTime_ += std::chrono::steady_clock::now() - start;
  return r;
}

void MpvMovieHandle::RenderInto(MovieView& view) {
  platform::Surface& picture = view.Picture();
  // Surfaces hold 0xAARRGGBB; mpv's "bgr0" writes the same bytes with the
  // fourth left as it comes. It stays so: composing makes every pixel of
  // an opaque form opaque as it copies it, so a pass over the frame here
  // would only repeat that.
  if (RenderCall(picture.Data(), picture.Width(), picture.Height(), false) < 0) return;
  view.FrameDrawn();
  ++framesDrawn_;
  stale_ = false;
}

void MpvMovieHandle::SkipFrame() {
  alignas(64) static std::array<uint32_t, 16> unseen{};
  RenderCall(unseen.data(), 4, 4, true);
  ++framesSkipped_;
  stale_ = true;
}

void MpvMovieHandle::Redraw() {
  if (!IsOpen() || load_ != LoadState::Loaded) return;
  MovieView* view = view_ ? view_() : nullptr;
  if (view && view->ReachesScreen() && !view->Picture().Empty()) RenderInto(*view);
  else stale_ = true;
}

void MpvMovieHandle::RedrawIfShownAgain() {
  if (!stale_ || loading_) return;
  MovieView* view = view_ ? view_() : nullptr;
  if (view && view->ReachesScreen()) Redraw();
}

}  // namespace dw
