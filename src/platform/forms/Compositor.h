#pragma once
// Composes the visible forms, bottom first, into one frame: each form's
// picture with its controls, cut to its region, without its key-coloured
// pixels, blended at its opacity. Also makes copies of a rectangle of the
// display, with or without the layered forms (the dimmer, fades).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

class Compositor {
 public:
  // Frame takes the desktop's size.
  static void Compose(const Desktop& desktop, Surface& frame);
  // Composes only area (display pixels) of a frame of the desktop's size.
  static void ComposeArea(const Desktop& desktop, Surface& frame, const Rect& area);
  // The area (display pixels) as composed; parts off the display show the
  // background. Without layered forms when withLayered is false.
  static Surface Capture(const Desktop& desktop, const Rect& area, bool withLayered);

  // What composing has done since the last Reset: forms drawn on the plain
  // path (no region cut) and through their region, and pixels composed.
  struct Counters {
    std::uint64_t plainForms = 0;
    std::uint64_t clippedForms = 0;
    std::uint64_t pixels = 0;
  };
  static Counters& Stats();

  // Every pixel of area (display pixels) is the form's own, opaque.
  static bool HidesBelow(const Form& form, const Rect& area);

 private:
  // Composes into target, whose pixel (0, 0) is display pixel origin.
  static void ComposeInto(const Desktop& desktop, SurfaceView target, int originX, int originY, bool withLayered);
  // A form ready to draw over the target: its look over the area it covers
  // (display pixels) and how it is laid over what lies beneath.
  struct Layer {
    ConstSurfaceView image;
    Rect area;
    int fromX = 0, fromY = 0;  // the area's corner in the form
    int outX = 0;              // the area's left edge in the target
    uint32_t alpha = 255;
    bool keyed = false;
    uint32_t key = 0;
    const Region* clip = nullptr;
  };
  static std::optional<Layer> Prepare(const Form& form, SurfaceView target, int originX, int originY);
  // The layers' rows that fall on target rows top..bottom, bottom layer
  // first, over the background colour when one is given.
  static void DrawBands(const std::vector<Layer>& layers, SurfaceView target, int originY,
                        std::optional<uint32_t> background);
  static void DrawRows(const Layer& layer, SurfaceView target, int originY, int top, int bottom);
  // An opaque form with a translucent one right over the same area (a screen
  // under the dimmer): the upper is blended over the lower's rows as it goes
  // into the target, without copying the lower's first.
  static bool BlendsStraightOver(const Layer& below, const Layer& above);
  static void DrawRowsBlended(const Layer& below, const Layer& above, SurfaceView target, int originY, int top,
                              int bottom);
  // A second translucent form right over those two (a fade over the
  // dimmed screen): both blends in one pass over the rows.
  static bool BlendsOverBlend(const Layer& mid, const Layer& top);
  static void DrawRowsTwiceBlended(const Layer& below, const Layer& mid, const Layer& top, SurfaceView target,
                                   int originY, int topRow, int bottom);
};

}  // namespace dw::platform
