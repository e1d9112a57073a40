#pragma once
// The geometry of the wipe transitions 1 to 9: where each starts, how far it
// runs, which part of the window stays visible at a position and, for the
// two slides, how far the window is moved. The frame loop that drives a
// position through time lives in GestureOverlay::HideEx.
//
//  1 wipe up (bottom edge rises)      2 wipe down (top edge falls)
//  3 wipe left (right edge moves)     4 wipe right (left edge moves)
//  5 close to the horizontal centre   6 close to the vertical centre
//  7 shrink towards the centre (position in percent)
//  8 slide up and out                 9 slide down and out
#include <cstdint>
#include <optional>

#include "platform/pixels/Rect.h"

namespace dw {

class WipeEffect {
 public:
  // The wipe of an effect number; none outside 1..9.
  static std::optional<WipeEffect> For(int16_t effect);

  int16_t Number() const { return effect_; }
  // Where the position starts on a window of sw x sh pixels.
  int64_t Start(int sw, int sh) const;
  // Whether the wipe still has a frame to show at pos.
  bool Runs(int64_t pos, int sw, int sh) const;
  // The part of the window left visible at pos, in its own pixels (edges
  // rounded to the nearest pixel, halves to even).
  platform::Rect Visible(int64_t pos, int sw, int sh) const;
  // +1 when the position rises frame by frame, -1 when it falls.
  int Direction() const;
  // Pixels (percent for 7) per second at a transition time of one second.
  double Speed() const;
  // The slides move the window: its top relative to where it began.
  bool Slides() const { return effect_ == 8 || effect_ == 9; }
  int64_t TopShift(int64_t pos, int sh) const;
  // Slide down moves the window before the frame is pumped, slide up after.
  bool MovesBeforePump() const { return effect_ == 9; }

 private:
  explicit WipeEffect(int16_t effect) : effect_(effect) {}
  int16_t effect_;
};

}  // namespace dw
