#pragma once
// A 32-bit picture in memory: BGRA bytes (0xAARRGGBB as a little-endian
// uint32_t), rows of Stride() pixels. Owns its pixels, which are charged
// against the drawing-memory budget (DrawingMemory.h).
//
// Two kinds of pixel live in surfaces: plain pictures (alpha ignored, the key
// colour 0xFF00FF marks transparency) and pictures with per-pixel alpha, held
// premultiplied (each colour byte already multiplied by alpha / 255).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/pixels/DrawingMemory.h"
#include "platform/pixels/Rect.h"

namespace dw::platform {

// System colours are written 0x00BBGGRR (red in the low byte); surfaces hold
// 0xAARRGGBB. This converts the first into the second.
constexpr uint32_t ArgbFromColour(uint32_t bgr, uint8_t alpha = 255) {
  return (static_cast<uint32_t>(alpha) << 24) | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
// The colour bytes of a surface pixel, alpha dropped (0x00RRGGBB).
constexpr uint32_t RgbOf(uint32_t argb) { return argb & 0xFFFFFF; }

class Surface;

// A rectangle of pixels inside a surface, for drawing into. Does not own.
class SurfaceView {
 public:
  SurfaceView() = default;
  SurfaceView(uint32_t* data, int width, int height, int stride)
      : data_(data), width_(width), height_(height), stride_(stride) {}
  SurfaceView(Surface& surface);  // NOLINT: a whole surface is a view of itself

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  uint32_t* Row(int y) const { return data_ + static_cast<std::ptrdiff_t>(y) * stride_; }
  uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The part of r inside this view (coordinates relative to this view).
  SurfaceView Sub(const Rect& r) const;

 private:
  uint32_t* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

// The same for reading.
class ConstSurfaceView {
 public:
  ConstSurfaceView() = default;
  ConstSurfaceView(const uint32_t* data, int width, int height, int stride)
      : data_(data), width_(width), height_(height), stride_(stride) {}
  ConstSurfaceView(const Surface& surface);  // NOLINT
  ConstSurfaceView(const SurfaceView& v)     // NOLINT
      : data_(v.Row(0)), width_(v.Width()), height_(v.Height()), stride_(v.Stride()) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  const uint32_t* Row(int y) const { return data_ + static_cast<std::ptrdiff_t>(y) * stride_; }
  uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  ConstSurfaceView Sub(const Rect& r) const;

 private:
  const uint32_t* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

class Surface {
 public:
  Surface() = default;
  // Negative sizes count as 0. Pixels start as `fill` (default 0, transparent
  // black). Throws OutOfDrawingMemory when the budget cannot take it.
  Surface(int width, int height, uint32_t fill = 0);
  // For a decoder that writes every pixel next: the pixels start undefined,
  // which spares a pass over the whole picture.
  struct Unfilled {};
  Surface(int width, int height, Unfilled);
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);  // all or nothing
  // A moved-from surface is empty.
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_; }  // in pixels
  bool Empty() const { return width_ == 0 || height_ == 0; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  uint32_t* Row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const uint32_t* Row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  uint32_t* Data() { return pixels_.get(); }
  const uint32_t* Data() const { return pixels_.get(); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Outside the surface: reads 0, writes nothing.
  uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
  void SetPixel(int x, int y, uint32_t argb) {
    if (Contains(x, y)) Row(y)[x] = argb;
  }
  void Fill(uint32_t argb);

  // Views of the whole surface or of a rectangle of it (clipped to it).
  SurfaceView View() { return SurfaceView(*this); }
  ConstSurfaceView View() const { return ConstSurfaceView(*this); }
  SurfaceView View(const Rect& r) { return View().Sub(r); }
  ConstSurfaceView View(const Rect& r) const { return View().Sub(r); }

 private:
  int width_ = 0;
  int height_ = 0;
  // The pixels' block, which starts on a cache line: a large block from
  // malloc starts 16 bytes into one, and every 64-byte access of the wide
  // pixel loops then spans two lines (a colour-key blit of a screen took
  // half as long again). A plain block rather than a container: its pixels
  // are never constructed or destroyed one by one, a loop that only the
  // optimizer would remove and that a debug or instrumented build runs over
  // every pixel of every picture made and freed.
  static constexpr std::align_val_t kLine{64};
  struct FreePixels {
    void operator()(uint32_t* p) const noexcept { ::operator delete(p, kLine); }
  };
  using PixelBlock = std::unique_ptr<uint32_t[], FreePixels>;
  // An uninitialised block for width_ x height_ pixels; none when empty.
  PixelBlock NewPixels() const;
  std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

  DrawingMemoryCharge charge_;  // before pixels_: charged before allocating
  PixelBlock pixels_;
};

}  // namespace dw::platform
