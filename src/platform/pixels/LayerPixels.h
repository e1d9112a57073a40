#pragma once
// The pixel rows of a display layer: shown over a frame as the compositor
// would compose it, and turned into alpha for a texture that blends.
#include <cstdint>
#include <optional>

#include "platform/pixels/DisplayLayer.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

// The layer can show on a display of that rectangle: its place inside it,
// its window of the place's size inside its picture, and where keyed, a
// picture under it of the place's size.
bool LayerFits(const DisplayLayer& layer, const Rect& display);

// The layer's window onto frame at its place, as composing the same pixels
// as an opaque control gives them: opaque, and where keyed, `under` through
// the key-coloured pixels. The views must hold the window and the place.
void DrawLayer(SurfaceView frame, ConstSurfaceView picture, const Rect& source, const Rect& place,
               std::optional<uint32_t> keyRgb, ConstSurfaceView under);

// A row for a blending texture: key-coloured pixels (0x00RRGGBB) become
// fully transparent, every other pixel opaque.
void KeyToAlphaRow(uint32_t* __restrict out, const uint32_t* __restrict src, int n, uint32_t keyRgb);

}  // namespace dw::platform
