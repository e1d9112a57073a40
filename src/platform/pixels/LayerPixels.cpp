/*
 * Tests whether a display layer can show unscaled at its place, and writes its pixels there row by
 * row. LayerFits checks the layer's description; DrawLayer repeats the size and bounds tests on
 * the actual views and draws nothing when they disagree. KeyToAlphaRow merges nothing itself: it
 * records the key in the alpha byte for a later blend.
 */
#include "platform/pixels/LayerPixels.h"

#include "platform/pixels/ScaleRows.h"

namespace dw::platform {

bool LayerFits(const DisplayLayer& layer, const Rect& display) {
  const Rect& place = layer.place;
  if (place.Empty() || !display.Contains(place) || layer.source.w != place.w || layer.source.h != place.h ||
      !layer.picture.Bounds().Contains(layer.source))
    return false;
  return !layer.keyRgb || (layer.under.Width() == place.w && layer.under.Height() == place.h);
}

void DrawLayer(SurfaceView frame, ConstSurfaceView picture, const Rect& source, const Rect& place,
               std::optional<uint32_t> keyRgb, ConstSurfaceView under) {
  if (source.w != place.w || source.h != place.h || !picture.Bounds().Contains(source) ||
      !frame.Bounds().Contains(place))
    return;
  if (keyRgb && (under.Width() != place.w || under.Height() != place.h)) return;
  for (int j = 0; j < place.h; ++j) {
    uint32_t* out = frame.Row(place.y + j) + place.x;
    const uint32_t* src = picture.Row(source.y + j) + source.x;
    if (keyRgb) {
      KeyedMergeRow(out, src, under.Row(j), place.w, *keyRgb & 0xFFFFFFu);
      // Sets alpha to 255 whatever the merge left there, as the frame must stay opaque.
      for (int i = 0; i < place.w; ++i) out[i] |= 0xFF000000u;
    } else {
      OpaqueRow(out, src, place.w);
    }
  }
}

void KeyToAlphaRow(uint32_t* __restrict out, const uint32_t* __restrict src, int n, uint32_t keyRgb) {
  keyRgb &= 0xFFFFFFu;
  for (int i = 0; i < n; ++i) {
    const uint32_t rgb = src[i] & 0xFFFFFFu;
    // With key 0xFF00FF, 0x80FF00FF becomes 0x00FF00FF and 0x00123456 becomes 0xFF123456: the
    // source's own alpha plays no part.
    out[i] = rgb == keyRgb ? rgb : (rgb | 0xFF000000u);
  }
}

}  // namespace dw::platform
