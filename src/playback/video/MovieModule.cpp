#include "playback/video/MovieModule.h"

#include <mpv/client.h>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/pixels/DrawingMemory.h"
#include "platform/system/MpvLibrary.h"
#include "playback/video/MovieView.h"
#include "playback/video/MpvMovie.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr const char* kMovieViewName = "MovieView";

long Positive(int mpvError) { return mpvError < 0 ? -static_cast<long>(mpvError) : mpvError; }

}  // namespace

MovieModule::MovieModule(platform::EventLoop& loop, platform::Desktop& desktop, LibrarySource library)
    : loop_(loop), desktop_(desktop), library_(library ? library : &platform::Mpv) {}

MovieModule::~MovieModule() = default;

MovieView* MovieModule::View() const {
  platform::Form* form = desktop_.Get(form_);
  return form ? form->FindAs<MovieView>(kMovieViewName) : nullptr;
}

void MovieModule::OpenError(int code) {
  Error = Positive(code);
  WriteDebugLog("MCI Open Error: " + std::to_string(Error));
}

void MovieModule::DropMovie() {
  movie_.reset();
  if (MovieView* view = View()) view->Clear();
}

void MovieModule::openMovieWindow(long long hwnd, const std::string& WindowStyle) {
  (void)WindowStyle;  // the picture is always a child of its form
  const std::string path = Filename;
  Filename = "\"" + Filename + "\"";
  if (opening_) {
    // Asked again from inside the wait for the first: that one goes on.
    OpenError(MPV_ERROR_INVALID_PARAMETER);
    return;
  }
  Error = 0;
  DropMovie();
  platform::Form* form = hwnd > 0 ? desktop_.Get(platform::FormHandle{static_cast<uint64_t>(hwnd)}) : nullptr;
  if (!form) {
    OpenError(MPV_ERROR_INVALID_PARAMETER);
    return;
  }
  form_ = form->Handle();
  MovieView* view = form->FindAs<MovieView>(kMovieViewName);
  if (!view) {
    view = &form->Add<MovieView>(kMovieViewName);
    if (!view->Place(0, 0, form->Width(), form->Height())) {
      OpenError(MPV_ERROR_NOMEM);
      return;
    }
  }
  auto movie = std::make_unique<MpvMovie>(loop_, [this] { return View(); }, library_);
  std::string why;
  if (!movie->Open(&why)) {
    if (!warned_) WriteDebugLog("WARNING! The built-in movie player is not available: " + why);
    warned_ = true;
    OpenError(MPV_ERROR_UNSUPPORTED);
    return;
  }
  movie_ = std::move(movie);
  opening_ = true;
  const int r = movie_->Load(path, kLoadWait);
  opening_ = false;
  // A call refused during the wait set Error for its own caller; this
  // open's result is its own.
  Error = 0;
  if (closeAfterOpen_) {
    closeAfterOpen_ = false;
    closeMovie();
    if (r < 0) OpenError(r);
    return;
  }
  if (r < 0) OpenError(r);
}

void MovieModule::playMovie() {
  const int r = movie_ ? movie_->Play() : MPV_ERROR_UNINITIALIZED;
  Error = Positive(r);
  if (Error != 0) WriteDebugLog("MCI Play Error: " + std::to_string(Error));
}

void MovieModule::sizeLocateMovie(long Left, long Top, long Width, long Height) {
  const auto refuse = [this](int code) {
    Error = Positive(code);
    WriteDebugLog("MCI Size Error: " + std::to_string(Error));
  };
  MovieView* view = View();
  if (!view) return refuse(MPV_ERROR_UNINITIALIZED);
  if (Width <= 0 || Height <= 0 || Width > kMaxMovieSide || Height > kMaxMovieSide)
    return refuse(MPV_ERROR_INVALID_PARAMETER);
  const std::size_t bytes = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * sizeof(uint32_t);
  if (!platform::DrawingMemoryFits(bytes)) return refuse(MPV_ERROR_NOMEM);
  const platform::Rect now = view->Bounds();
  Error = 0;
  if (now.x == Left && now.y == Top && now.w == Width && now.h == Height) return;
  if (!view->Place(static_cast<int>(Left), static_cast<int>(Top), static_cast<int>(Width), static_cast<int>(Height)))
    return refuse(MPV_ERROR_NOMEM);
  if (movie_) movie_->Redraw();
}

void MovieModule::closeMovie() {
  Error = 0;
  if (opening_) {
    // The open waiting further up the stack still uses the handle: it is
    // closed as soon as that wait returns.
    closeAfterOpen_ = true;
    return;
  }
  if (movie_) Error = Positive(movie_->Stop());
  DropMovie();
}

}  // namespace dw
