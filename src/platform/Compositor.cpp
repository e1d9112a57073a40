/*
 * Draws the desktop's visible forms over its background colour, in the order ZOrder gives them.
 * Compose and Capture both go through ComposeInto and differ in the origin and in whether layered
 * forms take part. DrawForm works in display coordinates and converts them to form and target
 * coordinates row by row.
 */
#include "platform/Compositor.h"

#include <algorithm>

namespace dw::platform {

namespace {
// Exact rounding of x / 255 for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// The weights sum to 255, so each sum stays within Div255's range. A channel of 200 over 100 at
// alpha 128 gives 38300, which rounds to 150.
inline uint32_t Blend(uint32_t src, uint32_t dst, uint32_t alpha) {
  const uint32_t inv = 255 - alpha;
  const uint32_t r = Div255(((src >> 16) & 0xFF) * alpha + ((dst >> 16) & 0xFF) * inv);
  const uint32_t g = Div255(((src >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * inv);
  const uint32_t b = Div255((src & 0xFF) * alpha + (dst & 0xFF) * inv);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}
}  // namespace

void Compositor::Compose(const Desktop& desktop, Surface& frame) {
  // A frame of the right size is reused; its old content does not matter, as ComposeInto fills it
  // first.
  if (frame.Width() != desktop.Width() || frame.Height() != desktop.Height())
    frame = Surface(desktop.Width(), desktop.Height());
  ComposeInto(desktop, frame, 0, 0, true);
}

Surface Compositor::Capture(const Desktop& desktop, const Rect& area, bool withLayered) {
  Surface out(area.w, area.h);
  ComposeInto(desktop, out, area.x, area.y, withLayered);
  return out;
}

void Compositor::ComposeInto(const Desktop& desktop, Surface& target, int originX, int originY, bool withLayered) {
  target.Fill(ArgbFromColour(desktop.BackgroundColour()));
  for (const auto& form : desktop.ZOrder()) {
    if (!form->Visible() || (form->Layered() && !withLayered)) continue;
    DrawForm(*form, target, originX, originY);
  }
}

void Compositor::DrawForm(const Form& form, Surface& target, int originX, int originY) {
  const int alpha = form.Opacity();
  if (alpha == 0) return;
  const Surface& image = form.Image();
  const Rect shown = Rect{form.Left(), form.Top(), image.Width(), image.Height()};
  const Rect area = shown.Intersect(Rect{originX, originY, target.Width(), target.Height()});
  if (area.Empty()) return;
  const bool keyed = form.ColourKey().has_value();
  const uint32_t key = keyed ? (ArgbFromColour(*form.ColourKey()) & 0xFFFFFFu) : 0;
  const Region* clip = form.Clip() ? &*form.Clip() : nullptr;
  // The form's column that lands on the first drawn pixel: a form with Left -20 on a target at
  // origin 0 starts at its column 20.
  const int fromX = area.x - form.Left();

  for (int y = area.y; y < area.Bottom(); ++y) {
    const int ly = y - form.Top();
    const uint32_t* src = image.Row(ly) + fromX;
    uint32_t* out = target.Row(y - originY) + (area.x - originX);
    const std::uint8_t* mask = clip ? clip->Row(ly) : nullptr;
    if (clip && !mask) continue;  // the row lies below the region
    // With no region, key or opacity to check, the row is copied straight; the top byte is forced
    // to 255, so alpha stored in the form's picture has no effect.
    if (!clip && !keyed && alpha == 255) {
      for (int i = 0; i < area.w; ++i) out[i] = src[i] | 0xFF000000u;
      continue;
    }
    const int maskWidth = clip ? clip->Width() : 0;
    for (int i = 0; i < area.w; ++i) {
      // Columns beyond the region's width count as cut away; that test must come first, or the
      // mask would be read past its row.
      if (clip && (fromX + i >= maskWidth || !mask[fromX + i])) continue;
      const uint32_t p = src[i];
      // Compared without the top byte, as the key was masked in the same way.
      if (keyed && (p & 0xFFFFFFu) == key) continue;
      out[i] = alpha == 255 ? (p | 0xFF000000u) : Blend(p, out[i], static_cast<uint32_t>(alpha));
    }
  }
}

}  // namespace dw::platform
