/*
 * Fills and blends row by row, and for premultiplied pictures picks a routine by size, alpha and
 * stretch mode. Equal sizes are clipped once and composited without scaling; other sizes go to a
 * scaler, with PixmanScale as the fallback when ScaleNearest returns false.
 */
#include "platform/pixels/Blend.h"

#include <algorithm>

#include "platform/pixels/Blit.h"
#include "platform/pixels/FastScale.h"
#include "platform/pixels/OverRows.h"
#include "platform/pixels/PixelMath.h"
#include "platform/pixels/PixmanBlits.h"

namespace dw::platform {

void FillRect(SurfaceView dst, const Rect& r, uint32_t pixel) {
  const SurfaceView v = dst.Sub(r);
  for (int j = 0; j < v.Height(); ++j) std::fill_n(v.Row(j), v.Width(), pixel);
}

void BlendFillRect(SurfaceView dst, const Rect& r, uint32_t premultiplied) {
  const SurfaceView v = dst.Sub(r);
  for (int j = 0; j < v.Height(); ++j) {
    uint32_t* d = v.Row(j);
    for (int i = 0; i < v.Width(); ++i) d[i] = Over(premultiplied, d[i]);
  }
}

void BlendConstant(SurfaceView dst, int dx, int dy, ConstSurfaceView src, const Rect& srcRect,
                   uint8_t alpha) {
  // The two weights add up to 255: with alpha 51, a source byte of 100 over 200 gives 20 + 160 =
  // 180.
  const uint32_t inv = 255u - alpha;
  ForEachPixelPair(dst, dx, dy, src, srcRect, [alpha, inv](uint32_t& d, uint32_t p) {
    d = AddSaturate(ScalePixel(p, alpha), ScalePixel(d, inv));
  });
}

void BlendPremultiplied(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src,
                        const Rect& srcRect, uint8_t constantAlpha, StretchMode mode) {
  // Every source pixel would be scaled to zero, which leaves dst as it is.
  if (constantAlpha == 0) return;
  if (dstRect.w == srcRect.w && dstRect.h == srcRect.h) {
    // Working copies for the clipping, which has to keep the destination corner and the source
    // rectangle in step. The stretch mode plays no part at equal sizes.
    int dx = dstRect.x, dy = dstRect.y;
    Rect s = srcRect;
    if (!ClipBlit(dst.Bounds(), dx, dy, src.Bounds(), s)) return;
    // At full alpha our row loop is the faster (it skips opaque and clear
    // runs); the same pixels either way.
    if (constantAlpha == 255) {
      for (int j = 0; j < s.h; ++j) OverRow(dst.Row(dy + j) + dx, src.Row(s.y + j) + s.x, s.w);
    } else {
      // The sub-view already starts at the clipped corner, whereas the loop above adds s.x and s.y
      // itself.
      PixmanOver(dst, dx, dy, src.Sub(s), constantAlpha);
    }
    return;
  }
  const ScaleOps over{ScaleLoad::Plain, ScaleStore::Over, 0, constantAlpha};
  if (mode == StretchMode::Smooth) {
    ScaleSmooth(dst, dstRect, src, srcRect, over);
    return;
  }
  // Sizes past the fixed-point steps' range keep the scaler that drew them before.
  if (!ScaleNearest(dst, dstRect, src, srcRect, AxisMapping::NearestFixed16, over))
    PixmanScale(dst, dstRect, src, srcRect, true, constantAlpha);
}

}  // namespace dw::platform
