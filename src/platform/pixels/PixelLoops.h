#pragma once
// The few pixel loops the forms runtime needs for its own controls: fill,
// copy and frame, each clipped to the target.
#include <cstdint>

#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

void FillRect(Surface& target, const Rect& r, uint32_t argb);
// Copies src's from rectangle to target at (x, y).
void CopyRect(const Surface& src, const Rect& from, Surface& target, int x, int y);
// A border of the given width just inside r.
void FrameRect(Surface& target, const Rect& r, int width, uint32_t argb);
// An ellipse filling r (fill) or drawn as an outline of the given width.
void FillEllipse(Surface& target, const Rect& r, uint32_t argb);
void FrameEllipse(Surface& target, const Rect& r, int width, uint32_t argb);

}  // namespace dw::platform
