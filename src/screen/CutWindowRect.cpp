#include "screen/CutWindowRect.h"

#include <algorithm>

#include "screen/WindowRegion.h"

namespace dw {

void CutWindowRect(platform::Form& window, int left, int top, int right, int bottom) {
  platform::Region region = CurrentWindowRegion(window);
  // Edges far outside the window are clamped first, so no width overflows.
  auto clampX = [&](int v) { return std::clamp(v, -1, window.Width() + 1); };
  auto clampY = [&](int v) { return std::clamp(v, -1, window.Height() + 1); };
  const int l = clampX(left), t = clampY(top), r = clampX(right), b = clampY(bottom);
  region.Subtract(platform::Rect::Make(l, t, r - l, b - t));
  window.SetClip(std::move(region));
}

}  // namespace dw
