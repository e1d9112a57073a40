#pragma once
// One slider's track on the screen: the mapping between a pointer place and
// a slider value (0 at the bottom or left end, 65536 at the top or right
// end), where the thumb stands for a value, and the track's pixels. The
// design rectangle is scaled by W/OW across and H/OH down; products of design
// units and shown sizes are whole 64-bit numbers, divided in floating point.
// Every result is rounded halves to even; a zero OW, OH or track length, or
// a result outside 32 bits, gives none.
#include <cstdint>
#include <optional>

#include "screen/ItemRecords.h"
#include "screen/input/TouchServices.h"

namespace dw {

class SliderTrack {
 public:
  SliderTrack(const SliderItem& slider, int32_t W, int32_t OW, int32_t H, int32_t OH);

  // The scaled top edge (vertical) or left edge (horizontal), client pixels.
  std::optional<double> Start() const;
  // The scaled track length along the track.
  std::optional<double> Length() const;
  // How far the pointer place p lies from the value-0 end towards the
  // other end: from the bottom edge up, or from the left edge right.
  std::optional<double> Offset(double p) const;
  // The value of pointer place p; not clamped, so a place beyond an end
  // gives a value below 0 or above 65536.
  std::optional<int32_t> Value(double p) const;
  // The thumb's top (vertical) or left (horizontal) for value v.
  std::optional<int32_t> ThumbPlace(int32_t v) const;
  // The track's breadth across the track, scaled.
  std::optional<int32_t> Breadth() const;
  // The scaled track rectangle (right and bottom outside).
  std::optional<WorkRectangle> Pixels() const;

 private:
  // value * shown / design, or none without a design size.
  static std::optional<double> Scaled(int64_t value, int32_t shown, int32_t design);

  SliderItem s_;
  int32_t W_, OW_, H_, OH_;
};

}  // namespace dw
