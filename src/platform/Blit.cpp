#include "platform/Blit.h"

#include <cstring>
#include <functional>

#include "platform/PixelMath.h"
#include "platform/PixmanBlits.h"
#include "platform/Resample.h"

namespace dw::platform {

bool ClipBlit(const Rect& dstBounds, int& dx, int& dy, const Rect& srcBounds, Rect& srcRect) {
  // In 64 bits: a place near INT_MAX plus a width, or INT_MIN minus an
  // offset, would wrap around in int and let the copy run outside memory.
  const Rect s = srcRect.Intersect(srcBounds);
  if (s.Empty()) return false;
  const int64_t x = int64_t{dx} + (int64_t{s.x} - srcRect.x);
  const int64_t y = int64_t{dy} + (int64_t{s.y} - srcRect.y);
  const Rect d = Rect::FromEdges(x, y, x + s.w, y + s.h).Intersect(dstBounds);
  if (d.Empty()) return false;
  srcRect = {static_cast<int>(s.x + (d.x - x)), static_cast<int>(s.y + (d.y - y)), d.w, d.h};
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
bool SameSize(const Rect& a, const Rect& b) { return a.w == b.w && a.h == b.h; }
}  // namespace

bool PixmanSamples(StretchMode mode, const Rect& /*dstRect*/, const Rect& /*srcRect*/) {
  // Smooth stays in our own engine: it averages areas when it shrinks, and
  // pixman's bilinear filter weighs with 7 bits only, which moves enlarged
  // pictures by up to 2 steps per channel against the 14-bit weights here.
  return mode == StretchMode::Nearest;
}

void Stretch(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
             StretchMode mode) {
  if (SameSize(dstRect, srcRect)) {
    Copy(dst, dstRect.x, dstRect.y, src, srcRect);
    return;
  }
  if (PixmanSamples(mode, dstRect, srcRect)) {
    PixmanScale(dst, dstRect, src, srcRect,
                mode == StretchMode::Nearest ? PixmanSampling::Nearest : PixmanSampling::Bilinear, false, 255);
    return;
  }
  Resample(dst, dstRect, src, srcRect, Filter::Smooth, [](uint32_t p) { return p; },
           [](uint32_t& d, uint32_t s) { d = s; });
}

void ColourKeyCopy(SurfaceView dst, int dx, int dy, ConstSurfaceView src, Rect srcRect, uint32_t keyRgb) {
  if (!ClipBlit(dst.Bounds(), dx, dy, src.Bounds(), srcRect)) return;
  keyRgb &= 0xFFFFFF;
  for (int j = 0; j < srcRect.h; ++j) {
    uint32_t* __restrict d = dst.Row(dy + j) + dx;
    const uint32_t* __restrict p = src.Row(srcRect.y + j) + srcRect.x;
    // No branch: an all-ones mask where the source is not the key colour
    // picks the source, so g++ turns the loop into SSE2 compares and masks.
    for (int i = 0; i < srcRect.w; ++i) {
      const uint32_t take = 0u - static_cast<uint32_t>((p[i] & 0xFFFFFFu) != keyRgb);
      d[i] = (p[i] & take) | (d[i] & ~take);
    }
  }
}

void ColourKeyBlit(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                   uint32_t keyRgb, StretchMode mode) {
  keyRgb &= 0xFFFFFF;
  if (SameSize(dstRect, srcRect)) {
    ColourKeyCopy(dst, dstRect.x, dstRect.y, src, srcRect, keyRgb);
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
