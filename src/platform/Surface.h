#pragma once
// A 32-bit picture in memory: BGRA bytes (0xAARRGGBB as a little-endian
// uint32_t), rows of Stride() pixels. Owns its pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw::platform {

// System colours are written 0x00BBGGRR (red in the low byte); surfaces hold
// 0xAARRGGBB. These convert between the two.
constexpr uint32_t ArgbFromColour(uint32_t bgr, uint8_t alpha = 255) {
  return (static_cast<uint32_t>(alpha) << 24) | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
constexpr uint32_t ColourFromArgb(uint32_t argb) {
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

class Surface {
 public:
  Surface() = default;
  // Negative sizes count as 0. Pixels start as 0 (transparent black).
  Surface(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_; }  // in pixels
  bool Empty() const { return width_ == 0 || height_ == 0; }

  uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  uint32_t* Data() { return pixels_.data(); }
  const uint32_t* Data() const { return pixels_.data(); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Outside the surface: reads 0, writes nothing.
  uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
  void SetPixel(int x, int y, uint32_t argb) {
    if (Contains(x, y)) Row(y)[x] = argb;
  }
  void Fill(uint32_t argb);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace dw::platform
