#pragma once
// The two ways skin pictures reach a screen's layers. With fastmode -1 they
// draw through the picture wrapper with the pictures' alpha (the layers are
// held scaled to the shown size there); in the plain modes they copy with a
// colour key or stretch, as the mode asks.
#include <cstdint>

#include "platform/pixels/DeviceContext.h"

namespace dw {

class MemoryBitmap;

// The mode values: a plain copy stretched to the destination, and a copy in
// which source pixels of the key colour &HFF00FF leave the destination as it
// is. Outside fastmode -1 any other value draws nothing; with fastmode -1 the
// mode is not looked at.
inline constexpr int32_t kBlitCopy = 0xCC0020;
inline constexpr int32_t kBlitKeyColour = 0xFF00FF;

// The design rectangle (x, y, width, height) scaled by scaleX and scaleY, each
// product rounded to the nearest pixel with halves to the even neighbour
// (scale 1.25: x 2 gives 2, x 6 gives 8); a product that does not fit 32
// bits makes the blit draw nothing.
//
// fastmode -1: the scaled rectangle is source and destination both (the
// layers hold their pictures at the shown size); the wrapper is bound to dest
// only when app().draw.GdiWrapperHandle records another target, and dest is
// recorded. Plain modes: the design rectangle of src is copied into the
// scaled rectangle of dest with the destination's stretch mode (plain copy)
// or with ChromaBlt (key colour). A handle of 0 draws nothing.
void DrawImagePart(platform::Hdc dest, int32_t x, int32_t y, int32_t width, int32_t height, platform::Hdc src,
                   float scaleX, float scaleY, int32_t mode);

// The whole bitmap into (x, y, width, height) of dest, in pixels. With
// fastmode -1 a bitmap without picture draws nothing and leaves the recorded
// target as it is; otherwise as DrawImagePart.
void DrawBitmap(platform::Hdc dest, int32_t x, int32_t y, int32_t width, int32_t height, const MemoryBitmap& bitmap,
                int32_t mode);

}  // namespace dw
