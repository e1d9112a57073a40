#pragma once
// Per-pixel arithmetic on 0xAARRGGBB pixels, two channels at a time.
#include <cstdint>

namespace dw::platform {

// x / 255 rounded to nearest, exact for x up to 255 * 255.
constexpr uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Every channel (alpha too) times a / 255.
constexpr uint32_t ScalePixel(uint32_t p, uint32_t a) {
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Channel-wise sum, each channel saturating at 255 (premultiplied sums can
// exceed it only when a source is not validly premultiplied).
constexpr uint32_t AddSaturate(uint32_t a, uint32_t b) {
  uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
  uint32_t ag = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
  rb |= ((rb & 0x01000100u) >> 8) * 0xFFu;
  ag |= ((ag & 0x01000100u) >> 8) * 0xFFu;
  return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// A premultiplied pixel over another: src + dst * (255 - src alpha) / 255.
constexpr uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return AddSaturate(src, dst);
  return AddSaturate(src, ScalePixel(dst, 255 - a));
}

// Straight alpha to premultiplied and back.
constexpr uint32_t Premultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 255) return argb;
  return (ScalePixel(argb, a) & 0x00FFFFFFu) | (a << 24);
}
uint32_t Unpremultiply(uint32_t pargb);

}  // namespace dw::platform
