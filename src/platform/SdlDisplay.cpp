#include "platform/SdlDisplay.h"

#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/SdlLibrary.h"

namespace dw::platform {

std::unique_ptr<SdlDisplay> SdlDisplay::Open(int width, int height, bool fullscreen, std::string* why) {
  if (!Sdl()) {
    if (why) *why = SdlLibraryError();
    WritePlatformLog("SdlDisplay: ERROR: no video: " + SdlLibraryError());
    return nullptr;
  }
  OpenedSdl().SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (OpenedSdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = OpenedSdl().GetError();
    WritePlatformLog(std::string("SdlDisplay: ERROR: no video: ") + OpenedSdl().GetError());
    return nullptr;
  }
  // Without a screen SDL may fall back to a driver that shows nothing; that
  // is no window to run on unless it was asked for by name.
  const char* driver = OpenedSdl().GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
      !(asked && std::string(asked) == driver)) {
    const std::string reason = std::string("no screen, SDL found only its ") + driver + " driver";
    if (why) *why = reason;
    WritePlatformLog("SdlDisplay: ERROR: no video: " + reason);
    OpenedSdl().QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlDisplay> d(new SdlDisplay());
  // Full screen is the whole screen: the frame takes the screen's size, so
  // that one frame pixel is one screen pixel and a touch lands where it is
  // shown.
  if (fullscreen) {
    SDL_DisplayMode mode{};
    if (OpenedSdl().GetDesktopDisplayMode(0, &mode) == 0) width = mode.w, height = mode.h;
  }
  d->width_ = std::clamp(width, 1, 16384);
  d->height_ = std::clamp(height, 1, 16384);
  // Without a window manager nobody carries out the full-screen request:
  // the window is made borderless at the screen's corner and size, which
  // is full screen with or without one.
  const Uint32 flags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : 0;
  const int x = fullscreen ? 0 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = fullscreen ? 0 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  d->window_ = OpenedSdl().CreateWindow("Dashwright", x, y, d->width_, d->height_, flags);
  if (d->window_) d->renderer_ = OpenedSdl().CreateRenderer(d->window_, -1, 0);
  if (d->renderer_) {
    OpenedSdl().RenderSetLogicalSize(d->renderer_, d->width_, d->height_);
    // Our pixels are 0xAARRGGBB words, which SDL calls ARGB8888.
    d->texture_ = OpenedSdl().CreateTexture(d->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, d->width_,
                                    d->height_);
  }
  if (!d->texture_) {
    if (why) *why = OpenedSdl().GetError();
    WritePlatformLog(std::string("SdlDisplay: ERROR: cannot open the window: ") + OpenedSdl().GetError());
    return nullptr;  // the destructor releases what was made
  }
  return d;
}

SdlDisplay::~SdlDisplay() {
  if (texture_) OpenedSdl().DestroyTexture(texture_);
  if (renderer_) OpenedSdl().DestroyRenderer(renderer_);
  if (window_) OpenedSdl().DestroyWindow(window_);
  OpenedSdl().QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also lets it release what it keeps beyond its
  // subsystems (its session-bus connection).
  if (OpenedSdl().WasInit(0) == 0) OpenedSdl().Quit();
}

void SdlDisplay::Present(const Surface& frame) {
  if (frame.Width() != width_ || frame.Height() != height_) return;
  OpenedSdl().UpdateTexture(texture_, nullptr, frame.Data(), frame.Stride() * 4);
  OpenedSdl().RenderClear(renderer_);
  OpenedSdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  OpenedSdl().RenderPresent(renderer_);
}

unsigned long SdlDisplay::XWindow() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window_ && OpenedSdl().GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
    return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

void SdlDisplay::Raise() {
  if (window_) OpenedSdl().RaiseWindow(window_);
}

void SdlDisplay::PresentRows(const Surface& frame, int top, int bottom) {
  if (frame.Width() != width_ || frame.Height() != height_) return;
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, top, height_);
  if (bottom > top) {
    // Only the changed rows travel to the texture.
    const SDL_Rect rows{0, top, width_, bottom - top};
    OpenedSdl().UpdateTexture(texture_, &rows, frame.Row(top), frame.Stride() * 4);
  }
  OpenedSdl().RenderClear(renderer_);
  OpenedSdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  OpenedSdl().RenderPresent(renderer_);
}

void SdlDisplay::PresentArea(const Surface& frame, const Rect& area) {
  if (frame.Width() != width_ || frame.Height() != height_) return;
  const Rect cut = area.Intersect(frame.Bounds());
  if (!cut.Empty()) {
    // Only the changed rectangle travels to the texture.
    const SDL_Rect r{cut.x, cut.y, cut.w, cut.h};
    OpenedSdl().UpdateTexture(texture_, &r, frame.Row(cut.y) + cut.x, frame.Stride() * 4);
  }
  OpenedSdl().RenderClear(renderer_);
  OpenedSdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  OpenedSdl().RenderPresent(renderer_);
}

void SdlDisplay::WarpPointer(int x, int y) {
  // The frame is shown scaled to the window: the point is converted first.
  int wx = x, wy = y;
  int ww = 0, wh = 0;
  OpenedSdl().GetWindowSize(window_, &ww, &wh);
  if (width_ > 0 && height_ > 0) {
    wx = static_cast<int>(static_cast<long long>(x) * ww / width_);
    wy = static_cast<int>(static_cast<long long>(y) * wh / height_);
  }
  OpenedSdl().WarpMouseInWindow(window_, wx, wy);
}

void SdlDisplay::PumpInput(InputRouter& input) {
  if (!translator_ || translatorFor_ != &input) {
    translator_ = std::make_unique<SdlInput>(input);
    translatorFor_ = &input;
  }
  SDL_Event e;
  // Bounded: a flood of events cannot keep the loop from its timers.
  for (int i = 0; i < 256 && OpenedSdl().PollEvent(&e); ++i)
    if (!WindowStateEvent(e)) translator_->Translate(e, width_, height_, OnQuit);
}

bool SdlDisplay::WindowStateEvent(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return false;
  const Handler* handler = nullptr;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED: handler = &OnMinimized; break;
    case SDL_WINDOWEVENT_RESTORED: handler = &OnRestored; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: handler = &OnFocusGained; break;
    default: return false;
  }
  if (*handler) (*handler)();
  return true;
}

void SdlDisplay::ShowPointer(bool visible) { OpenedSdl().ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlDisplay::Minimize() {
  if (window_) OpenedSdl().MinimizeWindow(window_);
}

void SdlDisplay::Restore() {
  if (window_) OpenedSdl().RestoreWindow(window_);
}

}  // namespace dw::platform
