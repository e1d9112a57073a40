/*
 * Turns a keyed picture into geometry. One path records a flag per pixel in a mask, from which
 * rectangles or a region of the unkeyed pixels are built; the other lists key-colour runs straight
 * from the picture. Results count from the corner of the clipped rectangle, not from the source's
 * own.
 */
#include "platform/pixels/ColourMask.h"

#include <map>
#include <utility>

namespace dw::platform {

ColourMask::ColourMask(int width, int height)
    : width_(width), height_(height), bits_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

std::optional<ColourMask> MaskFromColourKey(ConstSurfaceView src, const Rect& r, uint32_t keyRgb) {
  const ConstSurfaceView v = src.Sub(r);
  if (v.Empty()) return std::nullopt;
  // Dropping the top byte makes 0xFFFF00FF and 0x00FF00FF name the same key.
  keyRgb &= 0xFFFFFF;
  ColourMask mask(v.Width(), v.Height());
  for (int y = 0; y < v.Height(); ++y) {
    const uint32_t* p = v.Row(y);
    for (int x = 0; x < v.Width(); ++x) mask.SetKeyed(x, y, RgbOf(p[x]) == keyRgb);
  }
  return mask;
}

namespace {
// True when a pixel of the row shows the key colour: no early exit, so the
// loop vectorises.
bool RowHasKey(const uint32_t* p, int width, uint32_t keyRgb) {
  uint32_t found = 0;
  for (int x = 0; x < width; ++x) found |= static_cast<uint32_t>(RgbOf(p[x]) == keyRgb);
  return found != 0;
}
}  // namespace

std::optional<std::vector<Rect>> KeyColourRuns(ConstSurfaceView src, const Rect& r, uint32_t keyRgb) {
  const ConstSurfaceView v = src.Sub(r);
  if (v.Empty()) return std::nullopt;
  keyRgb &= 0xFFFFFF;
  std::vector<Rect> runs;
  for (int y = 0; y < v.Height(); ++y) {
    const uint32_t* p = v.Row(y);
    if (!RowHasKey(p, v.Width(), keyRgb)) continue;
    for (int x = 0; x < v.Width();) {
      if (RgbOf(p[x]) != keyRgb) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < v.Width() && RgbOf(p[x]) == keyRgb) ++x;
      // x already stands one past the run: keyed pixels 3 to 6 of row 2 give x = 7 and the
      // rectangle (3, 2), 4 wide.
      runs.push_back(Rect::Make(start, y, x - start, 1));
    }
  }
  return runs;
}

std::vector<Rect> UnkeyedRectangles(const ColourMask& mask) {
  std::vector<Rect> done;
  // Open rectangles by their run (start, end) in the row above.
  std::map<std::pair<int, int>, Rect> open;
  for (int y = 0; y < mask.Height(); ++y) {
    std::map<std::pair<int, int>, Rect> next;
    for (int x = 0; x < mask.Width();) {
      if (mask.Keyed(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < mask.Width() && !mask.Keyed(x, y)) ++x;
      const auto run = std::make_pair(start, x);
      // Both ends must match. A run (2, 5) under another (2, 5) makes that rectangle 2 high, but a
      // run (2, 6) starts a new one.
      auto it = open.find(run);
      if (it != open.end()) {
        Rect grown = it->second;
        ++grown.h;
        next[run] = grown;
        open.erase(it);
      } else {
        next[run] = {start, y, x - start, 1};
      }
    }
    // Rectangles still in open met no equal run in this row, so they are finished; results are
    // therefore ordered by where rectangles end.
    for (auto& [run, rect] : open) done.push_back(rect);
    open = std::move(next);
  }
  for (auto& [run, rect] : open) done.push_back(rect);
  return done;
}

Region UnkeyedRegion(const ColourMask& mask) {
  // The flags are inverted for the region: 1 is inside the shape, 0 is keyed.
  std::vector<std::uint8_t> inside(static_cast<std::size_t>(mask.Width()) * mask.Height());
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      inside[static_cast<std::size_t>(y) * mask.Width() + x] = mask.Keyed(x, y) ? 0 : 1;
  return Region::FromMask(mask.Width(), mask.Height(), inside);
}

}  // namespace dw::platform
