#include "platform/pixels/Resample.h"

#include <cmath>

namespace dw::platform {
namespace {

struct Tap {
  int index;
  double weight;
};

void AddTap(std::vector<Tap>& taps, int index, double weight) {
  for (Tap& t : taps) {
    if (t.index == index) {
      t.weight += weight;
      return;
    }
  }
  taps.push_back({index, weight});
}

// Source pixels overlapping [a, b), each weighted by its share of the span.
// What lies before lo or from hi on counts for the edge pixel in one step,
// so a huge source span costs only the pixels that exist.
void AreaTaps(std::vector<Tap>& taps, double a, double b, int lo, int hi) {
  const double span = b - a;
  if (a < lo) AddTap(taps, lo, (std::min(b, static_cast<double>(lo)) - a) / span);
  const double from = std::max(std::floor(a), static_cast<double>(lo));
  const double to = std::min(std::ceil(b), static_cast<double>(hi));
  for (int j = static_cast<int>(from); j < to; ++j) {
    const double overlap = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
    if (overlap > 0) AddTap(taps, j, overlap / span);
  }
  if (b > hi) AddTap(taps, hi - 1, (b - std::max(a, static_cast<double>(hi))) / span);
}

// Rounds weights to fixed point so that they sum to kTapOne exactly.
void Emit(AxisTaps& out, const std::vector<Tap>& taps) {
  int sum = 0;
  size_t largest = 0;
  const size_t first = out.weight.size();
  for (size_t k = 0; k < taps.size(); ++k) {
    const int w = static_cast<int>(std::lround(taps[k].weight * kTapOne));
    out.index.push_back(taps[k].index);
    out.weight.push_back(w);
    sum += w;
    if (taps[k].weight > taps[largest].weight) largest = k;
  }
  if (!taps.empty()) out.weight[first + largest] += kTapOne - sum;
  out.begin.push_back(static_cast<int>(out.index.size()));
}

}  // namespace

AxisTaps BuildTaps(int srcPos, int srcLen, int clampLo, int clampHi, int dstPos, int dstLen, int visBegin,
                   int visEnd, Filter filter) {
  AxisTaps out;
  out.begin.push_back(0);
  const double scale = static_cast<double>(srcLen) / dstLen;
  std::vector<Tap> taps;
  for (int d = visBegin; d < visEnd; ++d) {
    taps.clear();
    const int64_t rel = d - dstPos;
    if (filter == Filter::Nearest) {
      // 128 bits: (2 rel + 1) * srcLen can pass 63 bits for the largest sizes.
      const auto s = static_cast<int64_t>(srcPos + (static_cast<__int128>(2 * rel + 1) * srcLen) / (2 * int64_t{dstLen}));
      taps.push_back({static_cast<int>(std::clamp<int64_t>(s, clampLo, clampHi - 1)), 1.0});
    } else if (filter == Filter::Box || scale > 1.0) {
      AreaTaps(taps, srcPos + rel * scale, srcPos + (rel + 1) * scale, clampLo, clampHi);
    } else {
      const double c = srcPos + (rel + 0.5) * scale - 0.5;
      const double base = std::floor(c);
      const double f = c - base;
      const int j = static_cast<int>(base);
      AddTap(taps, std::clamp(j, clampLo, clampHi - 1), 1.0 - f);
      if (f > 0) AddTap(taps, std::clamp(j + 1, clampLo, clampHi - 1), f);
    }
    Emit(out, taps);
  }
  return out;
}

}  // namespace dw::platform
