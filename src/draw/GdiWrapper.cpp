/*
 * Draws premultiplied pictures and plain rectangles onto the surface that a bound handle names. A
 * caller binds a target, sets the compositing mode if needed, then draws; handles are looked up
 * again at each draw, so a target that has gone makes the call return false. The binding and the
 * mode stay in the drawing object between calls, and because callers share one object, each
 * inherits what the last one left.
 */
#include "draw/GdiWrapper.h"

#include "platform/pixels/Blend.h"
#include "platform/pixels/Blit.h"
#include "platform/pixels/PixelMath.h"
#include "shell/App.h"

namespace dw {

bool GdiPlusGlobal::StartUp() {
  started_ = true;
  return true;
}

void GdiPlusGlobal::Shutdown() { started_ = false; }

std::shared_ptr<GdiPlusBitmap> GdiPlusBitmap::FromFile(const std::string& path, platform::PictureError& error) {
  platform::PictureLoad load = platform::LoadPicture(path, platform::PictureMode::Alpha);
  // The error is written on success too, so the caller's old value does not survive the call.
  error = load.error;
  if (!load.Ok()) return nullptr;
  return std::shared_ptr<GdiPlusBitmap>(new GdiPlusBitmap(platform::DeviceContext::Adopt(std::move(load.picture))));
}

std::shared_ptr<GdiPlusBitmap> GdiPlusBitmap::Create(int32_t width, int32_t height, uint32_t pixelFormat) {
  if (width <= 0 || height <= 0 || pixelFormat != kPixelFormat32bppPARGB) return nullptr;
  // The budget is checked before anything is allocated; the catch below covers an allocation that
  // fails all the same.
  if (!platform::DrawingMemoryFits(platform::SurfaceBytes(width, height))) return nullptr;
  try {
    return std::shared_ptr<GdiPlusBitmap>(
        new GdiPlusBitmap(std::make_unique<platform::DeviceContext>(width, height, 0u)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool GdiPlusGraphics::DrawImage(const GdiPlusBitmap& image, int32_t x, int32_t y, int32_t w, int32_t h) {
  return DrawImageRectRect(image.NativeImage(), {x, y, w, h}, image.Pixels().Bounds());
}

bool GdiPlusGraphics::DrawImageRectRect(platform::Hdc image, const platform::Rect& dstRect,
                                        const platform::Rect& srcRect) {
  platform::Surface* dst = platform::DeviceContext::SurfaceOf(target_);
  const platform::Surface* src = platform::DeviceContext::SurfaceOf(image);
  if (!dst || !src || dstRect.Empty() || srcRect.Empty()) return false;
  platform::Surface copy;
  // Without the copy, a scaled or overlapping draw would read pixels it had just written.
  if (dst == src) {  // drawing a picture onto itself: read from a copy
    try {
      copy = *src;
    } catch (const std::bad_alloc&) {
      return false;
    }
    src = &copy;
  }
  // Only 1 replaces; every other mode value blends.
  if (compositing_ == 1) {
    platform::Stretch(*dst, dstRect, *src, srcRect, platform::StretchMode::Smooth);
  } else {
    platform::BlendPremultiplied(*dst, dstRect, *src, srcRect, 255, platform::StretchMode::Smooth);
  }
  return true;
}

bool GdiPlusGraphics::FillRectangle(uint32_t argb, int32_t x, int32_t y, int32_t w, int32_t h) {
  platform::Surface* dst = platform::DeviceContext::SurfaceOf(target_);
  if (!dst) return false;
  // The surfaces hold premultiplied pixels, so the straight colour is converted first: 0x80FF0000,
  // half-opaque red, becomes 0x80800000. An empty rectangle still returns true here, unlike in
  // DrawImageRectRect.
  const uint32_t pixel = platform::Premultiply(argb);
  if (compositing_ == 1) {
    platform::FillRect(*dst, {x, y, w, h}, pixel);
  } else {
    platform::BlendFillRect(*dst, {x, y, w, h}, pixel);
  }
  return true;
}

GdiPlusGraphics& GdiWrapperOrStandIn() {
  if (app().draw.GdiWrapper) return *app().draw.GdiWrapper;
  // Lives until the program ends and keeps its own target and mode; neither carries over once the
  // real object exists, so callers must bind again.
  static GdiPlusGraphics standIn;
  return standIn;
}

void RegisterGdiWrapper(platform::ObjectFactory& factory) {
  // Each request runs the lambda and yields a new, independent object.
  factory.Register(kGdiWrapperGlobalName, [] { return std::make_unique<GdiPlusGlobal>(); });
  factory.Register(kGdiWrapperGraphicsName, [] { return std::make_unique<GdiPlusGraphics>(); });
}

}  // namespace dw
