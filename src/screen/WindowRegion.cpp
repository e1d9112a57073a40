/*
 * Gives a window's shape as a region of the window's own size, cutting down a clip whose size
 * differs. The result of an intersection takes the size of its first argument, so the argument
 * order matters.
 */
#include "screen/WindowRegion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dw {

platform::Region CurrentWindowRegion(const platform::Form& window) {
  const int w = window.Width(), h = window.Height();
  platform::Region whole = platform::Region::FromRects(w, h, {platform::Rect::Make(0, 0, w, h)});
  if (!window.Clip()) return whole;
  const platform::Region& clip = *window.Clip();
  // A clip of the right size is returned as it is, without building a mask.
  if (clip.Width() == w && clip.Height() == h) return clip;
  return IntersectRegions(whole, clip);
}

platform::Region IntersectRegions(const platform::Region& a, const platform::Region& b) {
  const int w = a.Width(), h = a.Height();
  // Starts as all zeros, so pixels beyond the second region's edges stay outside.
  std::vector<std::uint8_t> mask(static_cast<size_t>(w) * static_cast<size_t>(std::max(h, 0)), 0);
  const int common = std::min(w, b.Width());
  for (int y = 0; y < std::min(h, b.Height()); ++y) {
    const std::uint8_t* ra = a.Row(y);
    const std::uint8_t* rb = b.Row(y);
    std::uint8_t* out = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < common; ++x) out[x] = (ra[x] != 0 && rb[x] != 0) ? 1 : 0;
  }
  return platform::Region::FromMask(w, h, mask);
}

}  // namespace dw
