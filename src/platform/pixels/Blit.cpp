#include "platform/pixels/Blit.h"

#include <cstring>
#include <functional>

#include "platform/pixels/FastScale.h"
#include "platform/pixels/PixmanBlits.h"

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

void Stretch(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
             StretchMode mode) {
  if (SameSize(dstRect, srcRect)) {
    Copy(dst, dstRect.x, dstRect.y, src, srcRect);
    return;
  }
  if (mode == StretchMode::Smooth) {
    ScaleSmooth(dst, dstRect, src, srcRect, {});
    return;
  }
  // Sizes past the fixed-point steps' range keep the scaler that drew them before.
  if (!ScaleNearest(dst, dstRect, src, srcRect, AxisMapping::NearestFixed16, {}))
    PixmanScale(dst, dstRect, src, srcRect, false, 255);
}

void ColourKeyCopy(SurfaceView dst, int dx, int dy, ConstSurfaceView src, Rect srcRect, uint32_t keyRgb) {
  if (!ClipBlit(dst.Bounds(), dx, dy, src.Bounds(), srcRect)) return;
  keyRgb &= 0xFFFFFF;
  for (int j = 0; j < srcRect.h; ++j)
    KeyedCopyRow(dst.Row(dy + j) + dx, src.Row(srcRect.y + j) + srcRect.x, srcRect.w, keyRgb);
}

bool ColourKeyOver(SurfaceView dst, ConstSurfaceView src, ConstSurfaceView under, uint32_t keyRgb) {
  const int w = dst.Width(), h = dst.Height();
  if (src.Width() != w || src.Height() != h || under.Width() != w || under.Height() != h) return false;
  for (int y = 0; y < h; ++y) KeyedMergeRow(dst.Row(y), src.Row(y), under.Row(y), w, keyRgb & 0xFFFFFFu);
  return true;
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
    ScaleNearest(dst, dstRect, src, srcRect, AxisMapping::NearestCentre,
                 {ScaleLoad::Plain, ScaleStore::SkipKey, keyRgb, 255});
    return;
  }
  // Smooth: key pixels become transparent, the rest opaque; the filtered
  // result goes over the destination.
  ScaleSmooth(dst, dstRect, src, srcRect, {ScaleLoad::KeyToTransparent, ScaleStore::Over, keyRgb, 255});
}

}  // namespace dw::platform
