#include "platform/forms/Compositor.h"

#include <algorithm>

#include "platform/pixels/Blend.h"
#include "platform/pixels/BlendRows.h"
#include "platform/pixels/ScaleRows.h"

namespace dw::platform {

namespace {
// One row of a keyed opaque form: every pixel that is not the key colour
// (OpaqueRow takes every pixel). Branch-free so that the loop vectorises.
void KeyedRow(uint32_t* __restrict out, const uint32_t* __restrict src, int n, uint32_t key) {
  for (int i = 0; i < n; ++i) {
    const uint32_t take = 0u - static_cast<uint32_t>((src[i] & 0xFFFFFFu) != key);
    out[i] = ((src[i] | 0xFF000000u) & take) | (out[i] & ~take);
  }
}
}  // namespace

Compositor::Counters& Compositor::Stats() {
  static Counters counters;
  return counters;
}

void Compositor::Compose(const Desktop& desktop, Surface& frame) {
  if (frame.Width() != desktop.Width() || frame.Height() != desktop.Height())
    frame = Surface(desktop.Width(), desktop.Height());
  ComposeInto(desktop, frame, 0, 0, true);
}

void Compositor::ComposeArea(const Desktop& desktop, Surface& frame, const Rect& area) {
  const Rect cut = area.Intersect(frame.Bounds());
  if (cut.Empty()) return;
  ComposeInto(desktop, frame.View(cut), cut.x, cut.y, true);
}

Surface Compositor::Capture(const Desktop& desktop, const Rect& area, bool withLayered) {
  Surface out(area.w, area.h);
  ComposeInto(desktop, out, area.x, area.y, withLayered);
  return out;
}

void Compositor::ComposeInto(const Desktop& desktop, SurfaceView target, int originX, int originY,
                             bool withLayered) {
  if (target.Empty()) return;
  Stats().pixels += static_cast<std::uint64_t>(target.Width()) * static_cast<std::uint64_t>(target.Height());
  const auto& order = desktop.ZOrder();
  const Rect area{originX, originY, target.Width(), target.Height()};
  // Whatever lies under the top-most form that hides the whole area is
  // never seen: composing starts there, without the background.
  auto first = order.end();
  while (first != order.begin() && !HidesBelow(**(first - 1), area)) --first;
  if (first == order.begin()) FillRect(target, target.Bounds(), ArgbFromColour(desktop.BackgroundColour()));
  else --first;
  for (auto it = first; it != order.end(); ++it) {
    const Form& form = **it;
    if (!form.Visible() || (form.Layered() && !withLayered)) continue;
    DrawForm(form, target, originX, originY);
  }
}

bool Compositor::HidesBelow(const Form& form, const Rect& area) {
  // Shown, opaque, nothing keyed out or cut away, and a picture that
  // reaches over the whole area: every pixel of the area is the form's.
  return form.Visible() && !form.Layered() && (!form.Clip() || form.ClipCoversForm()) &&
         form.Bounds().Intersect(area) == area && form.Picture().Width() == form.Width() &&
         form.Picture().Height() == form.Height();
}

void Compositor::DrawForm(const Form& form, SurfaceView target, int originX, int originY) {
  const uint32_t alpha = static_cast<uint32_t>(form.Opacity());
  if (alpha == 0) return;
  const Rect area = form.Bounds().Intersect(Rect{originX, originY, target.Width(), target.Height()});
  if (area.Empty()) return;
  // The form's look over the area only: its picture, or the controls that
  // overlap the area painted over a copy of it.
  const int fromX = area.x - form.Left(), fromY = area.y - form.Top();
  const ConstSurfaceView image = form.ImageArea(Rect{fromX, fromY, area.w, area.h});
  if (image.Width() != area.w || image.Height() != area.h) return;
  const bool keyed = form.ColourKey().has_value();
  const uint32_t key = keyed ? (ArgbFromColour(*form.ColourKey()) & 0xFFFFFFu) : 0;
  // A region holding the whole form cuts nothing: the plain path.
  const Region* clip = form.Clip() && !form.ClipCoversForm() ? &*form.Clip() : nullptr;
  ++(clip ? Stats().clippedForms : Stats().plainForms);

  for (int j = 0; j < area.h; ++j) {
    const int ly = fromY + j;
    const uint32_t* src = image.Row(j);
    uint32_t* out = target.Row(area.y + j - originY) + (area.x - originX);
    const std::uint8_t* mask = clip ? clip->Row(ly) : nullptr;
    if (clip && !mask) continue;  // the row lies below the region
    if (!clip) {
      if (alpha == 255) keyed ? KeyedRow(out, src, area.w, key) : OpaqueRow(out, src, area.w);
      else keyed ? BlendConstantKeyedRow(out, src, area.w, alpha, key) : BlendConstantRow(out, src, area.w, alpha);
      continue;
    }
    const int maskWidth = clip ? clip->Width() : 0;
    for (int i = 0; i < area.w; ++i) {
      if (clip && (fromX + i >= maskWidth || !mask[fromX + i])) continue;
      const uint32_t p = src[i];
      if (keyed && (p & 0xFFFFFFu) == key) continue;
      out[i] = alpha == 255 ? (p | 0xFF000000u) : BlendConstantPixel(p, out[i], alpha);
    }
  }
}

}  // namespace dw::platform
