/*
 * Keeps a private copy of the last frame and, separately, of one layer's pixels. Presenting and
 * layer calls only update these copies and mark the combined picture stale; Frame() merges them
 * when somebody reads it, and DumpPng writes that result. A frame has to be presented before a
 * layer is accepted.
 */
#include "platform/display/HeadlessDisplay.h"

#include <algorithm>
#include <exception>

#include "platform/pixels/Blit.h"
#include "platform/pixels/LayerPixels.h"
#include "platform/pictures/PngWriter.h"

namespace dw::platform {

HeadlessDisplay::HeadlessDisplay(int width, int height)
    : width_(std::clamp(width, 0, 16384)), height_(std::clamp(height, 0, 16384)) {}

void HeadlessDisplay::Present(const Surface& frame) {
  frame_ = frame;
  ++presented_;
  rowsLast_ = frame.Height();
  shownStale_ = true;
}

void HeadlessDisplay::PresentRows(const Surface& frame, int top, int bottom) {
  // A partial update needs an earlier frame of the same size to patch; without one the whole frame
  // is copied, as the rows outside the range would be missing or wrong.
  if (presented_ == 0 || frame_.Width() != frame.Width() || frame_.Height() != frame.Height()) return Present(frame);
  top = std::clamp(top, 0, frame.Height());
  // Clamping bottom to at least top keeps the row count from going negative: for a height of 100,
  // rows -5 to 20 become 0 to 20, and 30 to 10 becomes the empty 30 to 30, which still counts as a
  // presentation.
  bottom = std::clamp(bottom, top, frame.Height());
  if (bottom > top)
    std::copy(frame.Row(top), frame.Row(top) + static_cast<std::size_t>(bottom - top) * frame.Width(), frame_.Row(top));
  ++presented_;
  rowsLast_ = bottom - top;
  shownStale_ = true;
}

void HeadlessDisplay::PresentArea(const Surface& frame, const Rect& area) {
  if (presented_ == 0 || frame_.Width() != frame.Width() || frame_.Height() != frame.Height()) return Present(frame);
  const Rect cut = area.Intersect(frame.Bounds());
  if (!cut.Empty()) Copy(frame_, cut.x, cut.y, frame, cut);
  ++presented_;
  rowsLast_ = cut.h;
  shownStale_ = true;
}

bool HeadlessDisplay::ShowLayer(const DisplayLayer& layer) {
  // A layer goes over a frame.
  if (presented_ == 0 || !LayerFits(layer, frame_.Bounds())) return false;
  try {
    rowsLast_ = TakeLayerPixels(layer);
  } catch (const std::exception&) {
    // No memory for the copy: the caller composes the place instead.
    layer_.reset();
    shownStale_ = true;
    return false;
  }
  // Source and place are taken on every update, so showing another part of an unchanged picture
  // needs no rows copied.
  layer_->source = layer.source;
  layer_->place = layer.place;
  layer_->keyRgb = layer.keyRgb;
  ++presented_;
  shownStale_ = true;
  return true;
}

int HeadlessDisplay::TakeLayerPixels(const DisplayLayer& update) {
  const ConstSurfaceView& picture = update.picture;
  // Row spans only make sense against a copy of the same size and key; a first layer or a change
  // in either takes the whole picture.
  const bool whole = !layer_ || update.changed.All() || layer_->picture.Width() != picture.Width() ||
                     layer_->picture.Height() != picture.Height() || layer_->keyRgb != update.keyRgb;
  if (!layer_) layer_.emplace();
  // The pixels beneath matter only to a keyed layer, so a layer without a key skips this copy.
  if (update.keyRgb && (whole || update.underChanged)) {
    if (layer_->under.Width() != update.under.Width() || layer_->under.Height() != update.under.Height())
      layer_->under = Surface(update.under.Width(), update.under.Height(), Surface::Unfilled{});
    Copy(layer_->under, 0, 0, update.under, update.under.Bounds());
  }
  if (whole) {
    if (layer_->picture.Width() != picture.Width() || layer_->picture.Height() != picture.Height())
      layer_->picture = Surface(picture.Width(), picture.Height(), Surface::Unfilled{});
    Copy(layer_->picture, 0, 0, picture, picture.Bounds());
    return picture.Height();
  }
  int rows = 0;
  for (const RowSpan& span : update.changed.Spans()) {
    // Spans are cut to the picture: rows 5 to 12 of a 10-row picture copy and count 5 rows.
    const Rect cut = Rect{0, span.top, picture.Width(), span.bottom - span.top}.Intersect(picture.Bounds());
    if (cut.Empty()) continue;
    Copy(layer_->picture, 0, cut.y, picture, cut);
    rows += cut.h;
  }
  return rows;
}

void HeadlessDisplay::DropLayer() {
  layer_.reset();
  shownStale_ = true;
}

// Const, yet it rebuilds shown_ when stale. Without a layer the frame itself is returned and no
// merge is made.
const Surface& HeadlessDisplay::Frame() const {
  if (!layer_) return frame_;
  if (shownStale_) {
    shown_ = frame_;
    DrawLayer(shown_, layer_->picture, layer_->source, layer_->place, layer_->keyRgb, layer_->under);
    shownStale_ = false;
  }
  return shown_;
}

bool HeadlessDisplay::DumpPng(const std::string& path) const { return presented_ > 0 && WritePng(Frame(), path); }

}  // namespace dw::platform
