#pragma once
// Which source pixels each destination pixel of one axis of a scaled draw
// reads, prepared once per geometry and kept for the next draw of the same
// size pair (a skin draws the same pictures at the same sizes again and
// again, so most draws find their tables ready).
#include <cstdint>
#include <memory>
#include <vector>

namespace dw::platform {

enum class AxisMapping {
  Smooth,          // bilinear when enlarging, area average when shrinking
  NearestCentre,   // the source pixel under the destination pixel's centre, exactly
  NearestFixed16,  // the same stepped in 16.16 fixed point (see AxisPlan)
};

// Destination pixels visBegin..visEnd-1 of the span dstPos..+dstLen, drawn
// from the source span srcPos..+srcLen whose reads are clamped to
// [clampLo, clampHi).
struct AxisSpan {
  int srcPos = 0, srcLen = 0, clampLo = 0, clampHi = 0, dstPos = 0, dstLen = 0, visBegin = 0, visEnd = 0;
  bool operator==(const AxisSpan&) const = default;
};

struct AxisPlan {
  // Smooth: every destination pixel reads one source pixel or two
  // neighbours, so the fast two-tap passes apply. NearestFixed16: the 16.16
  // steps stay inside their range. NearestCentre: always.
  bool usable = false;
  // Per destination pixel: the source coordinate (Smooth: the first of the
  // two taps; the second is the next pixel).
  std::vector<int> index;
  // Smooth: per destination pixel the two 14-bit weights, w0 | w1 << 16.
  std::vector<uint32_t> weights;
  // The same four times over per pixel (one 16-byte load for each channel).
  std::vector<uint32_t> weightsByChannel;
  // Smooth: per destination pixel (index - lo) * 8, where its two taps'
  // channels start in a row of interleaved 16-bit neighbour pairs.
  std::vector<int> pairOffset;
  // The source coordinates read, [lo, hi).
  int lo = 0, hi = 0;
};

// NearestFixed16 reproduces the sampling of the nearest-neighbour scaler
// that drew these pictures before: the source position of a destination
// pixel centre is the 16.16 product of a rounded 16.16 step, advanced by that
// step pixel after pixel, and a centre that falls exactly on a source pixel
// edge takes the pixel before it. Spans beyond +-16383 pixels are not
// usable (the steps would leave 32 bits).
class AxisPlans {
 public:
  // The plan for one axis, built on first use and kept among the last few
  // of this thread.
  static std::shared_ptr<const AxisPlan> Get(AxisMapping mapping, const AxisSpan& span);

  static std::shared_ptr<const AxisPlan> Build(AxisMapping mapping, const AxisSpan& span);
};

}  // namespace dw::platform
