#pragma once
// The colour-key blit of plain drawing: copies a rectangle between two
// device contexts, leaving the destination untouched wherever the source
// shows the key colour, and stretches when the rectangles differ in size.
#include <cstdint>
#include <optional>

#include "platform/pixels/ColourMask.h"
#include "platform/pixels/DeviceContext.h"

namespace dw {

// True when the copy was made. False, with the destination untouched, when
// either context is gone or the source width or height is below 1. A
// stretched copy first gives the destination the smooth stretch mode when
// fastmode is below 2 (it stays set there) and then uses the destination's
// stretch mode. viaMemory draws into a copy of the destination rectangle and
// copies that back; it fails when the copy cannot be made.
bool ChromaBlt(platform::Hdc dst, int32_t x, int32_t y, int32_t width, int32_t height, platform::Hdc src,
               int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, uint32_t keyColour,
               bool viaMemory = false);

// One flag per pixel of the source rectangle: set where the source shows the
// key colour (a Windows colour value) and outside the source's pixels.
// nullopt for a width or height below 1 or a context that is gone.
std::optional<platform::ColourMask> CreateColorMask(platform::Hdc src, int32_t x, int32_t y, int32_t width,
                                                    int32_t height, uint32_t keyColour);

}  // namespace dw
