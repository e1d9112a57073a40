/*
 * Wraps surface memory in short-lived pixman images and lets pixman composite straight into the
 * destination. Both calls leave early on empty input, build the images and the alpha mask, draw
 * nothing if an image could not be created, then composite once. PixmanScale adds clipping and a
 * transform from destination pixels to source ones.
 */
#include "platform/pixels/PixmanBlits.h"

#include <pixman.h>

namespace dw::platform {
namespace {

// A pixman image over the memory of a view; released with the object.
class Image {
 public:
  // Pixman takes the stride in bytes, the views count it in pixels. The memory stays its owner's
  // and must outlive this object; the const_cast lets sources share the constructor, as the
  // composites only read them.
  Image(const uint32_t* data, int width, int height, int stride)
      : image_(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height, const_cast<uint32_t*>(data),
                                                 stride * static_cast<int>(sizeof(uint32_t)))) {}
  explicit Image(SurfaceView v) : Image(v.Row(0), v.Width(), v.Height(), v.Stride()) {}
  explicit Image(ConstSurfaceView v) : Image(v.Row(0), v.Width(), v.Height(), v.Stride()) {}
  ~Image() {
    if (image_) pixman_image_unref(image_);
  }
  // A copy would release the same reference twice.
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  pixman_image_t* get() const { return image_; }
  explicit operator bool() const { return image_ != nullptr; }

 private:
  pixman_image_t* image_;
};

// A solid mask of one alpha, or none for 255 (pixman then takes the plain,
// faster path).
class ConstantMask {
 public:
  explicit ConstantMask(uint8_t alpha) {
    if (alpha == 255) return;
    // Widens 8 bits to pixman's 16: 0x80 becomes 0x8080.
    const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(alpha * 0x101)};
    mask_ = pixman_image_create_solid_fill(&colour);
  }
  ~ConstantMask() {
    if (mask_) pixman_image_unref(mask_);
  }
  ConstantMask(const ConstantMask&) = delete;
  ConstantMask& operator=(const ConstantMask&) = delete;
  pixman_image_t* get() const { return mask_; }

 private:
  pixman_image_t* mask_ = nullptr;
};

}  // namespace

void PixmanOver(SurfaceView dst, int dx, int dy, ConstSurfaceView src, uint8_t constantAlpha) {
  if (dst.Empty() || src.Empty() || constantAlpha == 0) return;
  Image to(dst), from(src);
  ConstantMask mask(constantAlpha);
  if (!to || !from) return;
  pixman_image_composite32(PIXMAN_OP_OVER, from.get(), mask.get(), to.get(), 0, 0, 0, 0, dx, dy, src.Width(),
                           src.Height());
}

void PixmanScale(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                 bool over, uint8_t constantAlpha) {
  if (dstRect.Empty() || srcRect.Empty() || (over && constantAlpha == 0)) return;
  const Rect vis = dstRect.Intersect(dst.Bounds());
  const Rect have = srcRect.Intersect(src.Bounds());
  if (vis.Empty() || have.Empty()) return;
  Image to(dst), from(src.Sub(have));
  ConstantMask mask(over ? constantAlpha : 255);
  if (!to || !from) return;
  // Destination pixel centre p (relative to dstRect) samples the source at
  // srcRect.x + p * srcRect.w / dstRect.w, in the coordinates of `have`.
  pixman_f_transform_t f;
  pixman_f_transform_init_scale(&f, static_cast<double>(srcRect.w) / dstRect.w,
                                static_cast<double>(srcRect.h) / dstRect.h);
  // Applied after the scaling, so the shift is in source pixels. With srcRect.x = -2 and w = 8
  // drawn 16 wide, `have` starts at 0 and destination pixel 10 samples 10.5 * 0.5 - 2 = 3.25, its
  // pixel 3.
  pixman_f_transform_translate(&f, nullptr, static_cast<double>(srcRect.x) - have.x,
                               static_cast<double>(srcRect.y) - have.y);
  pixman_transform_t t;
  // Fails when a factor or shift does not fit pixman's 16.16 fixed point; nothing is drawn then.
  if (!pixman_transform_from_pixman_f_transform(&t, &f)) return;
  pixman_image_set_transform(from.get(), &t);
  pixman_image_set_filter(from.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
  // Without this, samples outside `have` would read as transparent.
  pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
  // The source origin skips the clipped part of dstRect, so clipping never shifts the picture:
  // with dstRect.x = -5, sampling starts at its pixel 5.
  pixman_image_composite32(over ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, from.get(), mask.get(), to.get(),
                           vis.x - dstRect.x, vis.y - dstRect.y, 0, 0, vis.x, vis.y, vis.w, vis.h);
}

}  // namespace dw::platform
