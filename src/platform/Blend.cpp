/*
 * Fills rectangles and blends pictures into a surface, either at one constant alpha or by the
 * source's own premultiplied alpha. BlendPremultiplied picks the cheapest route that fits: a
 * clipped pixman blend at equal sizes, pixman scaling for nearest sampling, and Resample for
 * smooth.
 */
#include "platform/Blend.h"

#include <algorithm>

#include "platform/Blit.h"
#include "platform/PixelMath.h"
#include "platform/PixmanBlits.h"
#include "platform/Resample.h"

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
  // The two weights add up to 255: alpha 64 leaves 191 for the destination.
  const uint32_t inv = 255u - alpha;
  ForEachPixelPair(dst, dx, dy, src, srcRect, [alpha, inv](uint32_t& d, uint32_t p) {
    d = AddSaturate(ScalePixel(p, alpha), ScalePixel(d, inv));
  });
}

void BlendPremultiplied(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src,
                        const Rect& srcRect, uint8_t constantAlpha, StretchMode mode) {
  if (constantAlpha == 0) return;
  if (dstRect.w == srcRect.w && dstRect.h == srcRect.h) {
    // ClipBlit moves these in step, hence the copies: a 10-pixel-wide source at dx = -3 becomes dx
    // = 0, s.x = 3, s.w = 7.
    int dx = dstRect.x, dy = dstRect.y;
    Rect s = srcRect;
    if (ClipBlit(dst.Bounds(), dx, dy, src.Bounds(), s)) PixmanOver(dst, dx, dy, src.Sub(s), constantAlpha);
    return;
  }
  if (PixmanSamples(mode, dstRect, srcRect)) {
    PixmanScale(dst, dstRect, src, srcRect,
                mode == StretchMode::Nearest ? PixmanSampling::Nearest : PixmanSampling::Bilinear, true, constantAlpha);
    return;
  }
  const uint32_t ca = constantAlpha;
  // The constant alpha is applied after filtering, and 255 skips the scaling.
  auto store = [ca](uint32_t& d, uint32_t s) { d = Over(ca == 255 ? s : ScalePixel(s, ca), d); };
  Resample(dst, dstRect, src, srcRect, Filter::Smooth, [](uint32_t p) { return p; }, store);
}

}  // namespace dw::platform
