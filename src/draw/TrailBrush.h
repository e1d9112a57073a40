#pragma once
// The brush a gesture's trail is stamped with: the skin's Gestures.bmp, or
// a red shaded ball of our own, with its black made see-through. Each stamp
// lays it over the overlay at a constant 39 percent (100 of 255), so
// overlapping stamps build up into a line.
#include <string>

#include "draw/GestureStroke.h"
#include "draw/AlphaBitmap.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw {

class TrailBrush {
 public:
  // The built-in picture's side, and the frame of the box that holds a
  // brush picture: a stamp is placed by the box, 4 pixels wider and taller.
  static constexpr int kBuiltInSide = 40;
  static constexpr int kBoxBorder = 2;
  static constexpr uint8_t kStampAlpha = 100;

  TrailBrush() { Load(""); }

  // "Gestures.bmp" of the skin folder (any letter case), else the built-in
  // ball; a picture that does not load keeps the ball.
  void Load(const std::string& skinFolder);

  // Blends one stamp centred on the point onto the target and answers the
  // rectangle it covers (the only part that needs painting again).
  platform::Rect Stamp(platform::Hdc target, StrokePoint centre) const;

  // The brush picture as loaded (picAnimate's picture), and its box.
  const platform::Surface& Picture() const { return brushPicture_; }
  int BoxWidth() const { return brushPicture_.Width() + 2 * kBoxBorder; }
  int BoxHeight() const { return brushPicture_.Height() + 2 * kBoxBorder; }

 private:
  platform::Surface brushPicture_;
  // Every pixel opaque but the black ones, which let the overlay through.
  // Its blend leaves the object as it was: mutable for a const stamp.
  mutable AlphaBitmap trail_;
};

// The built-in brush: a red ball lit from the upper left on black.
platform::Surface BuiltInBall();

}  // namespace dw
