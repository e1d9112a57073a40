/*
 * Plays one film at a time inside a form. Each open ends the previous film, makes a new player
 * handle and loads the file while the event loop keeps running. Calls can therefore arrive in the
 * middle of an open, and two flags keep the handle alive until that wait is over. The other device
 * calls go through to the handle, or answer an error or an empty state when there is none.
 */
#include "playback/video/MpvMovie.h"

#include <mpv/client.h>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/pixels/DrawingMemory.h"
#include "platform/system/MpvLibrary.h"
#include "playback/video/MovieView.h"
#include "playback/video/MpvMovieHandle.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr const char* kMovieViewName = "MovieView";

}  // namespace

// A null source becomes platform::Mpv, so library_ is callable without a check.
MpvMovie::MpvMovie(platform::EventLoop& loop, platform::Desktop& desktop, LibrarySource library)
    : loop_(loop), desktop_(desktop), library_(library ? library : &platform::Mpv) {}

MpvMovie::~MpvMovie() = default;

MovieView* MpvMovie::View() const {
  platform::Form* form = desktop_.Get(form_);
  return form ? form->FindAs<MovieView>(kMovieViewName) : nullptr;
}

// The handle goes first: its destructor frees the renderer, so no late frame can be drawn over the
// cleared picture.
void MpvMovie::DropMovie() {
  movie_.reset();
  if (MovieView* view = View()) view->Clear();
}

int MpvMovie::OpenDevice(long long hwnd, const std::string& path) {
  // Asked again from inside the wait for the first: that one goes on.
  if (opening_) return MPV_ERROR_INVALID_PARAMETER;
  DropMovie();
  // Zero and negative values are turned away before the cast, which would make -1 a huge unsigned
  // handle.
  platform::Form* form = hwnd > 0 ? desktop_.Get(platform::FormHandle{static_cast<uint64_t>(hwnd)}) : nullptr;
  if (!form) return MPV_ERROR_INVALID_PARAMETER;
  // Set before the load, because the handle finds its picture through View(), which reads form_.
  form_ = form->Handle();
  MovieView* view = form->FindAs<MovieView>(kMovieViewName);
  if (!view) {
    view = &form->Add<MovieView>(kMovieViewName);
    if (!view->Place(0, 0, form->Width(), form->Height())) return MPV_ERROR_NOMEM;
  }
  auto movie = std::make_unique<MpvMovieHandle>(loop_, [this] { return View(); }, library_);
  std::string why;
  if (!movie->Open(&why)) {
    if (!warned_) WriteDebugLog("WARNING! The built-in movie player is not available: " + why);
    warned_ = true;
    return MPV_ERROR_UNSUPPORTED;
  }
  // Stored before the load, so device calls made during the wait reach this handle.
  movie_ = std::move(movie);
  opening_ = true;
  const int r = movie_->Load(path, kLoadWait);
  opening_ = false;
  // opening_ is already false here, so this CloseDevice really closes.
  if (closeAfterOpen_) {
    closeAfterOpen_ = false;
    CloseDevice();
  }
  return r;
}

int MpvMovie::CloseDevice() {
  if (opening_) {
    // The open waiting further up the stack still uses the handle: it is
    // closed as soon as that wait returns.
    closeAfterOpen_ = true;
    return 0;
  }
  // The counts are read before DropMovie destroys the handle that keeps them.
  if (movie_ && movie_->FramesDrawn() > 0)
    // What the film cost the screen: a slow machine shows here as frames
    // the player dropped.
    WriteDebugLog("Video: the film drew " + std::to_string(movie_->FramesDrawn()) + " frames, " +
                  std::to_string(movie_->FramesDropped()) + " dropped by the player");
  const int r = movie_ ? movie_->Stop() : 0;
  DropMovie();
  return r;
}

int MpvMovie::PlaceDevice(long left, long top, long width, long height) {
  MovieView* view = View();
  if (!view) return MPV_ERROR_UNINITIALIZED;
  // Four bytes a pixel: 1920 × 1080 needs 8,294,400 bytes.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(uint32_t);
  if (!platform::DrawingMemoryFits(bytes)) return MPV_ERROR_NOMEM;
  const platform::Rect now = view->Bounds();
  if (now.x == left && now.y == top && now.w == width && now.h == height) return 0;
  if (!view->Place(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)))
    return MPV_ERROR_NOMEM;
  // A paused film sends no new frame, so the current one is drawn again at the new size.
  if (movie_) movie_->Redraw();
  return 0;
}

int MpvMovie::PauseDevice(bool paused) {
  return movie_ ? movie_->SetPaused(paused) : MPV_ERROR_UNINITIALIZED;
}

int MpvMovie::SeekDevice(double seconds) { return movie_ ? movie_->Seek(seconds) : MPV_ERROR_UNINITIALIZED; }

int MpvMovie::ShowDeviceVideo(bool on) { return movie_ ? movie_->ShowVideo(on) : MPV_ERROR_UNINITIALIZED; }

MovieDeviceState MpvMovie::DeviceState() const { return movie_ ? movie_->State() : MovieDeviceState{}; }

}  // namespace dw
