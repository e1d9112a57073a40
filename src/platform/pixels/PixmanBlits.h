#pragma once
// The pixel work pixman does for us, straight on our surfaces' memory (no
// copy): source-over of premultiplied pictures with a constant alpha on top,
// and scaled copies and blends with nearest sampling for sizes our own loops
// leave (FastScale.h). Its bilinear filter is not used: it weighs with 7 bits
// only, which moves enlarged pictures by up to 2 steps per channel against
// the 14-bit weights of our engine. Callers clip first; these only draw.
#include <cstdint>

#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

// src (premultiplied), each pixel first scaled by constantAlpha / 255, over
// dst at (dx, dy). The whole of src lies inside dst there.
void PixmanOver(SurfaceView dst, int dx, int dy, ConstSurfaceView src, uint8_t constantAlpha);

// srcRect of src scaled into dstRect of dst with nearest sampling; only the
// part of dstRect inside dst is drawn, and source reads stop at the edge of
// srcRect's part inside src (its edge pixels repeat). over: source-over with constantAlpha, else a
// plain replacing copy.
void PixmanScale(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                 bool over, uint8_t constantAlpha);

}  // namespace dw::platform
