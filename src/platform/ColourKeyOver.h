#pragma once
// A keyed picture over another in one pass: what a colour-keyed control
// shows over the picture behind it, written straight into its frame.
#include <cstdint>

#include "platform/Surface.h"

namespace dw::platform {

// dst = src where src is not the key colour (0x00RRGGBB), else under. All
// three views have dst's size; nothing is written when they differ.
// Answers whether it wrote.
bool ColourKeyOver(SurfaceView dst, ConstSurfaceView src, ConstSurfaceView under, uint32_t keyRgb);

}  // namespace dw::platform
