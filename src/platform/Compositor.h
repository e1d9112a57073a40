#pragma once
// Composes the visible forms, bottom first, into one frame: each form's
// picture with its controls, cut to its region, without its key-coloured
// pixels, blended at its opacity. Also makes copies of a rectangle of the
// display, with or without the layered forms (the dimmer, fades).
#include "platform/Desktop.h"
#include "platform/Rect.h"
#include "platform/Surface.h"

namespace dw::platform {

class Compositor {
 public:
  // Frame takes the desktop's size.
  static void Compose(const Desktop& desktop, Surface& frame);
  // The area (display pixels) as composed; parts off the display show the
  // background. Without layered forms when withLayered is false.
  static Surface Capture(const Desktop& desktop, const Rect& area, bool withLayered);

 private:
  // Composes into target, whose pixel (0, 0) is display pixel origin.
  static void ComposeInto(const Desktop& desktop, Surface& target, int originX, int originY, bool withLayered);
  static void DrawForm(const Form& form, Surface& target, int originX, int originY);
};

}  // namespace dw::platform
