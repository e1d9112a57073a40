#pragma once
// Fills and alpha blends. Per-pixel alpha is premultiplied throughout.
#include <cstdint>

#include "platform/pixels/DeviceContext.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

// Writes `pixel` over r, replacing every byte.
void FillRect(SurfaceView dst, const Rect& r, uint32_t pixel);
// Blends a premultiplied colour over r.
void BlendFillRect(SurfaceView dst, const Rect& r, uint32_t premultiplied);

// srcRect of src to (dx, dy) with one alpha for the whole picture; the
// source's own alpha bytes are not used: dst = src * a + dst * (1 - a).
void BlendConstant(SurfaceView dst, int dx, int dy, ConstSurfaceView src, const Rect& srcRect,
                   uint8_t alpha);

// srcRect of a premultiplied src over dstRect (scaled when the sizes differ),
// every source pixel first scaled by constantAlpha / 255:
// dst = src' + dst * (1 - alpha of src').
void BlendPremultiplied(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src,
                        const Rect& srcRect, uint8_t constantAlpha = 255,
                        StretchMode mode = StretchMode::Smooth);

}  // namespace dw::platform
