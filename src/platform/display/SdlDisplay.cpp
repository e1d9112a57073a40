#include "platform/display/SdlDisplay.h"

#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/pixels/LayerPixels.h"
#include "platform/system/Log.h"
#include "platform/display/SdlLibrary.h"

namespace dw::platform {

namespace {

// Mesa's rasterisers that run on the processor: OpenGL drawn by the CPU.
bool SoftwareGlName(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}

// The name of the OpenGL renderer behind an SDL renderer, "" when it is
// not OpenGL (the renderer's context is current after its creation).
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (OpenedSdl().GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  if (!std::string(info.name).starts_with("opengl")) return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(OpenedSdl().GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's first choice is OpenGL. Where the only OpenGL is a software
// rasteriser, drawing the frame as a textured quad through it costs far
// more than SDL's own software renderer, which copies the pixels to the
// window (shared memory on X): that one is taken instead. An SDL_RENDER_DRIVER
// named in the environment is left to decide.
SDL_Renderer* CheapestRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = OpenedSdl().CreateRenderer(window, -1, 0);
  if (!renderer || std::getenv("SDL_RENDER_DRIVER")) return renderer;
  const std::string gl = GlRendererName(renderer);
  if (!SoftwareGlName(gl)) return renderer;
  OpenedSdl().DestroyRenderer(renderer);
  // SDL would otherwise hand the software renderer's window surface to an
  // OpenGL texture again on X11.
  OpenedSdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Renderer* software = OpenedSdl().CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    WritePlatformLog("SdlDisplay: the only OpenGL is the software " + gl + ": frames go through SDL's software renderer");
    return software;
  }
  return OpenedSdl().CreateRenderer(window, -1, 0);
}

// Our pixels are 0xAARRGGBB words, which SDL calls ARGB8888. A window of
// 0x00RRGGBB words (RGB888, as on a 24-bit X screen) holds the same bytes
// with the fourth unused: a frame texture in the window's own format makes
// each present a plain copy instead of a conversion of every pixel.
Uint32 FrameFormat(SDL_Window* window) {
  return OpenedSdl().GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                              : SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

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
  // shown. A window of the screen's own size is that too: a window manager
  // would otherwise push it down under its title bar and cut off its bottom.
  SDL_DisplayMode mode{};
  const bool screenKnown = OpenedSdl().GetDesktopDisplayMode(0, &mode) == 0;
  if (screenKnown && mode.w == width && mode.h == height) fullscreen = true;
  if (fullscreen && screenKnown) width = mode.w, height = mode.h;
  d->width_ = std::clamp(width, 1, 16384);
  d->height_ = std::clamp(height, 1, 16384);
  // The window asks for no decorations: the screens draw their own title
  // rows. Without a window manager nobody carries out the full-screen
  // request: the window at the screen's corner and size is full screen
  // with or without one.
  const Uint32 flags = SDL_WINDOW_BORDERLESS | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  const int x = fullscreen ? 0 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = fullscreen ? 0 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  d->window_ = OpenedSdl().CreateWindow("Dashwright", x, y, d->width_, d->height_, flags);
  if (d->window_) d->renderer_ = CheapestRenderer(d->window_);
  if (d->renderer_) {
    OpenedSdl().RenderSetLogicalSize(d->renderer_, d->width_, d->height_);
    d->texture_ = OpenedSdl().CreateTexture(d->renderer_, FrameFormat(d->window_), SDL_TEXTUREACCESS_STREAMING,
                                            d->width_, d->height_);
    // Composed frames are opaque: the frame replaces what the window held
    // rather than being blended over it pixel by pixel.
    if (d->texture_) OpenedSdl().SetTextureBlendMode(d->texture_, SDL_BLENDMODE_NONE);
  }
  if (!d->texture_) {
    if (why) *why = OpenedSdl().GetError();
    WritePlatformLog(std::string("SdlDisplay: ERROR: cannot open the window: ") + OpenedSdl().GetError());
    return nullptr;  // the destructor releases what was made
  }
  return d;
}

SdlDisplay::~SdlDisplay() {
  if (layerTexture_) OpenedSdl().DestroyTexture(layerTexture_);
  if (underTexture_) OpenedSdl().DestroyTexture(underTexture_);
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
  Render();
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
  Render();
}

void SdlDisplay::PresentArea(const Surface& frame, const Rect& area) {
  if (frame.Width() != width_ || frame.Height() != height_) return;
  const Rect cut = area.Intersect(frame.Bounds());
  if (!cut.Empty()) {
    // Only the changed rectangle travels to the texture.
    const SDL_Rect r{cut.x, cut.y, cut.w, cut.h};
    OpenedSdl().UpdateTexture(texture_, &r, frame.Row(cut.y) + cut.x, frame.Stride() * 4);
  }
  Render();
}

void SdlDisplay::Render() {
  Draw();
  OpenedSdl().RenderPresent(renderer_);
}

void SdlDisplay::Draw() {
  // The frame covers the window when both have one size: nothing to clear.
  int w = 0, h = 0;
  if (window_) OpenedSdl().GetWindowSize(window_, &w, &h);
  if (w != width_ || h != height_) OpenedSdl().RenderClear(renderer_);
  OpenedSdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  if (layerShown_) {
    const SDL_Rect place{layerPlace_.x, layerPlace_.y, layerPlace_.w, layerPlace_.h};
    const SDL_Rect source{layerSource_.x, layerSource_.y, layerSource_.w, layerSource_.h};
    if (layerKey_) OpenedSdl().RenderCopy(renderer_, underTexture_, nullptr, &place);
    OpenedSdl().RenderCopy(renderer_, layerTexture_, &source, &place);
  }
}

bool SdlDisplay::ShowLayer(const DisplayLayer& layer) {
  if (!LayerFits(layer, Rect{0, 0, width_, height_})) return false;
  if (!UploadLayer(layer)) {
    DropLayer();
    return false;
  }
  layerSource_ = layer.source;
  layerPlace_ = layer.place;
  layerShown_ = true;
  Render();
  return true;
}

bool SdlDisplay::SizedTexture(SDL_Texture*& texture, int& width, int& height, int w, int h) {
  if (texture && width == w && height == h) return true;
  if (texture) OpenedSdl().DestroyTexture(texture);
  texture = OpenedSdl().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  width = texture ? w : 0;
  height = texture ? h : 0;
  return texture != nullptr;
}

bool SdlDisplay::UploadLayer(const DisplayLayer& layer) {
  const ConstSurfaceView& picture = layer.picture;
  const bool whole = !layerShown_ || layer.changed.All() || layerWidth_ != picture.Width() ||
                     layerHeight_ != picture.Height() || layerKey_ != layer.keyRgb;
  if (!SizedTexture(layerTexture_, layerWidth_, layerHeight_, picture.Width(), picture.Height())) return false;
  // Key pixels are uploaded fully transparent and blended away; without a
  // key the picture is copied as it is, its alpha ignored.
  if (OpenedSdl().SetTextureBlendMode(layerTexture_, layer.keyRgb ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE) != 0)
    return false;
  layerKey_ = layer.keyRgb;
  if (layer.keyRgb && (whole || layer.underChanged)) {
    if (!SizedTexture(underTexture_, underWidth_, underHeight_, layer.under.Width(), layer.under.Height())) return false;
    OpenedSdl().SetTextureBlendMode(underTexture_, SDL_BLENDMODE_NONE);
    OpenedSdl().UpdateTexture(underTexture_, nullptr, layer.under.Row(0), layer.under.Stride() * 4);
  }
  if (whole) {
    UploadRows(layer, 0, picture.Height());
    return true;
  }
  for (const RowSpan& span : layer.changed.Spans())
    UploadRows(layer, std::clamp(span.top, 0, picture.Height()), std::clamp(span.bottom, 0, picture.Height()));
  return true;
}

void SdlDisplay::UploadRows(const DisplayLayer& layer, int top, int bottom) {
  const ConstSurfaceView& picture = layer.picture;
  if (bottom <= top) return;
  const int w = picture.Width();
  const SDL_Rect rows{0, top, w, bottom - top};
  if (!layer.keyRgb) {
    OpenedSdl().UpdateTexture(layerTexture_, &rows, picture.Row(top), picture.Stride() * 4);
    return;
  }
  keyedRows_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(bottom - top));
  for (int y = top; y < bottom; ++y)
    KeyToAlphaRow(keyedRows_.data() + static_cast<std::size_t>(y - top) * w, picture.Row(y), w, *layer.keyRgb);
  OpenedSdl().UpdateTexture(layerTexture_, &rows, keyedRows_.data(), w * 4);
}

void SdlDisplay::DropLayer() { layerShown_ = false; }

bool SdlDisplay::ReadShown(Surface& into) {
  // Drawn again without presenting: what a frame holds after its present
  // is not defined on every renderer.
  Draw();
  into = Surface(width_, height_);
  return OpenedSdl().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, into.Data(), into.Stride() * 4) == 0;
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
