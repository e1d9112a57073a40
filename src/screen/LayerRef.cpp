/*
 * Puts three kinds of drawing target behind one device context and size. The factories set at most
 * one pointer and own nothing; the accessors test the pointers in turn.
 */
#include "screen/LayerRef.h"

#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace dw {

LayerRef LayerRef::OfBitmap(MemoryBitmap* bitmap) {
  LayerRef r;
  r.bitmap_ = bitmap;
  return r;
}

LayerRef LayerRef::OfBox(platform::PictureBox* box, platform::Hdc hdc) {
  LayerRef r;
  r.box_ = box;
  // Without a box the context is dropped too, so an empty layer never offers one.
  r.hdc_ = box ? hdc : 0;
  return r;
}

LayerRef LayerRef::OfWindow(platform::Form* window, platform::Hdc hdc) {
  LayerRef r;
  r.window_ = window;
  r.hdc_ = window ? hdc : 0;
  return r;
}

platform::Hdc LayerRef::HDC() const { return bitmap_ ? bitmap_->HDC() : hdc_; }

int32_t LayerRef::Width() const {
  if (bitmap_) return bitmap_->Width();
  if (box_) return box_->Picture().Width();
  return window_ ? window_->Width() : 0;
}

int32_t LayerRef::Height() const {
  if (bitmap_) return bitmap_->Height();
  if (box_) return box_->Picture().Height();
  return window_ ? window_->Height() : 0;
}

}  // namespace dw
