#include "platform/Blit.h"

#include <cstring>
#include <functional>

#include "platform/PixelMath.h"
#include "platform/Resample.h"

namespace dw::platform {

bool ClipBlit(const Rect& dstBounds, int& dx, int& dy, const Rect& srcBounds, Rect& srcRect) {
  const Rect s = srcRect.Intersect(srcBounds);
  if (s.Empty()) return false;
  int x = dx + (s.x - srcRect.x);
  int y = dy + (s.y - srcRect.y);
  const Rect d = Rect{x, y, s.w, s.h}.Intersect(dstBounds);
  if (d.Empty()) return false;
  srcRect = {s.x + (d.x - x), s.y + (d.y - y), d.w, d.h};
  dx = d.x;
  dy = d.y;
  return true;
}

void Copy(SurfaceView dst, int dx, int dy, ConstSurfaceView src, const Rect& srcRect) {
  Rect s = srcRect;
  if (!ClipBlit(dst.Bounds(), dx, dy, src.Bounds(), s)) return;
  const size_t bytes = static_cast<size_t>(s.w) * sizeof(uint32_t);
  // When the destination lies after the source in memory, go bottom-up so
  // that an overlapping copy reads each row before it is overwritten.
  const bool upward = std::greater<const uint32_t*>()(dst.Row(dy) + dx, src.Row(s.y) + s.x);
  for (int k = 0; k < s.h; ++k) {
    const int j = upward ? s.h - 1 - k : k;
    std::memmove(dst.Row(dy + j) + dx, src.Row(s.y + j) + s.x, bytes);
  }
}

void CopyWithin(Surface& surface, const Rect& from, int toX, int toY) {
  Copy(surface.View(), toX, toY, surface.View(), from);
}

bool RasterBlit(SurfaceView dst, int dx, int dy, ConstSurfaceView src, const Rect& srcRect, uint32_t rop) {
  switch (rop) {
    case kSrcCopy: case kSrcPaint: case kSrcAnd: case kSrcInvert:
    case kNotSrcCopy: case kDstInvert: case kBlackness: case kWhiteness:
      break;
    default:
      return false;
  }
  auto with = [&](auto op) { ForEachPixelPair(dst, dx, dy, src, srcRect, op); };
  switch (rop) {
    case kSrcCopy: Copy(dst, dx, dy, src, srcRect); break;
    case kSrcPaint: with([](uint32_t& d, uint32_t p) { d |= p; }); break;
    case kSrcAnd: with([](uint32_t& d, uint32_t p) { d &= p; }); break;
    case kSrcInvert: with([](uint32_t& d, uint32_t p) { d ^= p; }); break;
    case kNotSrcCopy: with([](uint32_t& d, uint32_t p) { d = ~p; }); break;
    case kDstInvert: with([](uint32_t& d, uint32_t) { d = ~d; }); break;
    case kBlackness: with([](uint32_t& d, uint32_t) { d = 0; }); break;
    case kWhiteness: with([](uint32_t& d, uint32_t) { d = 0xFFFFFFFFu; }); break;
    default: break;
  }
  return true;
}

namespace {
Filter FilterOf(StretchMode mode) { return mode == StretchMode::Smooth ? Filter::Smooth : Filter::Nearest; }
bool SameSize(const Rect& a, const Rect& b) { return a.w == b.w && a.h == b.h; }
}  // namespace

void Stretch(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
             StretchMode mode) {
  if (SameSize(dstRect, srcRect)) {
    Copy(dst, dstRect.x, dstRect.y, src, srcRect);
    return;
  }
  Resample(dst, dstRect, src, srcRect, FilterOf(mode), [](uint32_t p) { return p; },
           [](uint32_t& d, uint32_t s) { d = s; });
}

void ColourKeyBlit(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                   uint32_t keyRgb, StretchMode mode) {
  keyRgb &= 0xFFFFFF;
  if (SameSize(dstRect, srcRect)) {
    ForEachPixelPair(dst, dstRect.x, dstRect.y, src, srcRect, [keyRgb](uint32_t& d, uint32_t p) {
      if (RgbOf(p) != keyRgb) d = p;
    });
    return;
  }
  if (mode == StretchMode::Nearest) {
    // Nearest sampling picks whole source pixels: a key pixel is skipped.
    Resample(dst, dstRect, src, srcRect, Filter::Nearest, [](uint32_t p) { return p; },
             [keyRgb](uint32_t& d, uint32_t s) {
               if (RgbOf(s) != keyRgb) d = s;
             });
    return;
  }
  // Smooth: key pixels become transparent, the rest opaque; the filtered
  // result goes over the destination.
  Resample(dst, dstRect, src, srcRect, Filter::Smooth,
           [keyRgb](uint32_t p) { return RgbOf(p) == keyRgb ? 0u : (p | 0xFF000000u); },
           [](uint32_t& d, uint32_t s) { d = Over(s, d); });
}

}  // namespace dw::platform
