#pragma once
// One of a screen's five picture layers as DCPic gives it: a memory bitmap
// (fastmode 0 or below), or in the picture-box mode (fastmode 1 and above) a
// picture box for layers 0 to 3 and the screen's window for layer 4. Every
// kind answers a device context to draw into and copy from, and a size.
#include <cstdint>

#include "platform/pixels/DeviceContext.h"

namespace dw {

class MemoryBitmap;

namespace platform {
class Form;
class PictureBox;
}  // namespace platform

class LayerRef {
 public:
  LayerRef() = default;
  static LayerRef OfBitmap(MemoryBitmap* bitmap);
  static LayerRef OfBox(platform::PictureBox* box, platform::Hdc hdc);
  static LayerRef OfWindow(platform::Form* window, platform::Hdc hdc);

  // Holds no layer (a bitmap not made yet).
  bool Empty() const { return !bitmap_ && !box_ && !window_; }
  MemoryBitmap* Bitmap() const { return bitmap_; }
  platform::PictureBox* Box() const { return box_; }
  platform::Form* Window() const { return window_; }

  // 0 for an empty layer, which draws nothing.
  platform::Hdc HDC() const;
  // The picture's own size in pixels; 0 for an empty layer.
  int32_t Width() const;
  int32_t Height() const;

 private:
  MemoryBitmap* bitmap_ = nullptr;
  platform::PictureBox* box_ = nullptr;
  platform::Form* window_ = nullptr;
  platform::Hdc hdc_ = 0;
};

}  // namespace dw
