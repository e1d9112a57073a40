#include "platform/forms/Compositor.h"

#include <algorithm>
#include <optional>
#include <vector>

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
// The look lies in the desktop's scratch, which the next form's look may
// paint over.
bool UsesScratch(const ConstSurfaceView& image, const Surface& scratch) {
  const uint32_t* p = image.Row(0);
  return !scratch.Empty() && p >= scratch.Row(0) && p < scratch.Row(0) + scratch.Width() * scratch.Height();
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
  // The forms are drawn a band of rows at a time, every form over the band
  // before the next band, so that the band stays in the processor's cache
  // while the dimmer and fades blend over it. A form whose look is painted
  // into the desktop's scratch is drawn before the next form's look is asked
  // for (that may paint the scratch again).
  std::vector<Layer> layers;
  std::optional<uint32_t> fill;
  if (first == order.begin()) fill = ArgbFromColour(desktop.BackgroundColour());
  else --first;
  auto drawPending = [&] {
    DrawBands(layers, target, originY, fill);
    layers.clear();
    fill.reset();
  };
  const Surface& scratch = desktop.Scratch(0, 0);
  bool pendingScratch = false;
  for (auto it = first; it != order.end(); ++it) {
    const Form& form = **it;
    if (!form.Visible() || (form.Layered() && !withLayered)) continue;
    if (pendingScratch) drawPending();
    std::optional<Layer> layer = Prepare(form, target, originX, originY);
    pendingScratch = layer && UsesScratch(layer->image, scratch);
    if (layer) layers.push_back(*layer);
  }
  if (fill || !layers.empty()) drawPending();
}

void Compositor::DrawBands(const std::vector<Layer>& layers, SurfaceView target, int originY,
                           std::optional<uint32_t> background) {
  // 8 rows of an 800-pixel frame are 25 KB, beside the rows read from the forms.
  constexpr int kBandRows = 8;
  for (int top = 0; top < target.Height(); top += kBandRows) {
    const int bottom = std::min(top + kBandRows, target.Height());
    if (background) FillRect(target, Rect{0, top, target.Width(), bottom - top}, *background);
    for (size_t k = 0; k < layers.size(); ++k) {
      if (k + 2 < layers.size() && BlendsStraightOver(layers[k], layers[k + 1]) &&
          BlendsOverBlend(layers[k + 1], layers[k + 2])) {
        DrawRowsTwiceBlended(layers[k], layers[k + 1], layers[k + 2], target, originY, top, bottom);
        k += 2;
      } else if (k + 1 < layers.size() && BlendsStraightOver(layers[k], layers[k + 1])) {
        DrawRowsBlended(layers[k], layers[k + 1], target, originY, top, bottom);
        ++k;
      } else {
        DrawRows(layers[k], target, originY, top, bottom);
      }
    }
  }
}

bool Compositor::BlendsStraightOver(const Layer& below, const Layer& above) {
  return below.alpha == 255 && !below.keyed && !below.clip && above.alpha < 255 && !above.keyed && !above.clip &&
         below.area == above.area;
}

void Compositor::DrawRowsBlended(const Layer& below, const Layer& above, SurfaceView target, int originY, int top,
                                 int bottom) {
  const Rect& area = below.area;
  const int from = std::max(top + originY, area.y) - area.y, to = std::min(bottom + originY, area.Bottom()) - area.y;
  for (int j = from; j < to; ++j)
    BlendConstantRowOver(target.Row(area.y + j - originY) + below.outX, above.image.Row(j), below.image.Row(j), area.w,
                         above.alpha);
}

bool Compositor::BlendsOverBlend(const Layer& mid, const Layer& top) {
  return top.alpha < 255 && !top.clip && top.area == mid.area;
}

void Compositor::DrawRowsTwiceBlended(const Layer& below, const Layer& mid, const Layer& top, SurfaceView target,
                                      int originY, int topRow, int bottom) {
  const Rect& area = below.area;
  const int from = std::max(topRow + originY, area.y) - area.y, to = std::min(bottom + originY, area.Bottom()) - area.y;
  for (int j = from; j < to; ++j)
    BlendTwoConstantRowsOver(target.Row(area.y + j - originY) + below.outX, below.image.Row(j), mid.image.Row(j),
                             mid.alpha, top.image.Row(j), top.alpha, top.keyed, top.key, area.w);
}

bool Compositor::HidesBelow(const Form& form, const Rect& area) {
  // Shown, opaque, nothing keyed out or cut away, and a picture that
  // reaches over the whole area: every pixel of the area is the form's.
  return form.Visible() && !form.Layered() && (!form.Clip() || form.ClipCoversForm()) &&
         form.Bounds().Intersect(area) == area && form.Picture().Width() == form.Width() &&
         form.Picture().Height() == form.Height();
}

std::optional<Compositor::Layer> Compositor::Prepare(const Form& form, SurfaceView target, int originX, int originY) {
  const uint32_t alpha = static_cast<uint32_t>(form.Opacity());
  if (alpha == 0) return std::nullopt;
  const Rect area = form.Bounds().Intersect(Rect{originX, originY, target.Width(), target.Height()});
  if (area.Empty()) return std::nullopt;
  // The form's look over the area only: its picture, or the controls that
  // overlap the area painted over a copy of it.
  const int fromX = area.x - form.Left(), fromY = area.y - form.Top();
  const ConstSurfaceView image = form.ImageArea(Rect{fromX, fromY, area.w, area.h});
  if (image.Width() != area.w || image.Height() != area.h) return std::nullopt;
  Layer layer{.image = image, .area = area, .fromX = fromX, .fromY = fromY, .alpha = alpha};
  layer.keyed = form.ColourKey().has_value();
  layer.key = layer.keyed ? (ArgbFromColour(*form.ColourKey()) & 0xFFFFFFu) : 0;
  // A region holding the whole form cuts nothing: the plain path.
  layer.clip = form.Clip() && !form.ClipCoversForm() ? &*form.Clip() : nullptr;
  layer.outX = area.x - originX;
  ++(layer.clip ? Stats().clippedForms : Stats().plainForms);
  return layer;
}

void Compositor::DrawRows(const Layer& layer, SurfaceView target, int originY, int top, int bottom) {
  const Rect& area = layer.area;
  // The target rows top..bottom that the form covers, as rows of its area.
  const int from = std::max(top + originY, area.y) - area.y, to = std::min(bottom + originY, area.Bottom()) - area.y;
  const uint32_t alpha = layer.alpha, key = layer.key;
  const bool keyed = layer.keyed;
  const Region* clip = layer.clip;
  for (int j = from; j < to; ++j) {
    const int ly = layer.fromY + j;
    const uint32_t* src = layer.image.Row(j);
    uint32_t* out = target.Row(area.y + j - originY) + layer.outX;
    const std::uint8_t* mask = clip ? clip->Row(ly) : nullptr;
    if (clip && !mask) continue;  // the row lies below the region
    if (!clip) {
      if (alpha == 255) keyed ? KeyedRow(out, src, area.w, key) : OpaqueRow(out, src, area.w);
      else keyed ? BlendConstantKeyedRow(out, src, area.w, alpha, key) : BlendConstantRow(out, src, area.w, alpha);
      continue;
    }
    const int maskWidth = clip->Width();
    for (int i = 0; i < area.w; ++i) {
      if (layer.fromX + i >= maskWidth || !mask[layer.fromX + i]) continue;
      const uint32_t p = src[i];
      if (keyed && (p & 0xFFFFFFu) == key) continue;
      out[i] = alpha == 255 ? (p | 0xFF000000u) : BlendConstantPixel(p, out[i], alpha);
    }
  }
}

}  // namespace dw::platform
