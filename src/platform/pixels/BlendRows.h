#pragma once
// One row of a translucent form over the frame: each source pixel (its alpha
// byte ignored) blended over the frame's at a constant alpha, rounded as
// Div255 rounds; the result is opaque. The keyed form leaves the frame as it
// is wherever the source shows the key colour. SSE2 everywhere on x86-64,
// AVX2 where the processor has it (chosen once, at the first call).
#include <cstdint>

namespace dw::platform {

void BlendConstantRow(uint32_t* out, const uint32_t* src, int n, uint32_t alpha);
// The same over the pixels of another row (under) instead of out's own; out
// may be under. Saves copying an opaque form's row before blending over it.
void BlendConstantRowOver(uint32_t* out, const uint32_t* src, const uint32_t* under, int n, uint32_t alpha);
void BlendConstantKeyedRow(uint32_t* out, const uint32_t* src, int n, uint32_t alpha, uint32_t keyRgb);
// Two translucent rows over a third in one pass (a screen under the dimmer
// under a fade): mid blended over under at midAlpha, then top over that at
// topAlpha, left out where top shows keyRgb when keyed. The same pixels as
// BlendConstantRowOver followed by BlendConstantKeyedRow (or
// BlendConstantRow), without storing and reading back the middle result.
void BlendTwoConstantRowsOver(uint32_t* out, const uint32_t* under, const uint32_t* mid, uint32_t midAlpha,
                              const uint32_t* top, uint32_t topAlpha, bool keyed, uint32_t keyRgb, int n);

// One pixel the same way (the rows' tails, and forms cut by a region).
constexpr uint32_t BlendConstantPixel(uint32_t src, uint32_t dst, uint32_t alpha) {
  const uint32_t inv = 255 - alpha;
  uint32_t rb = (src & 0x00FF00FFu) * alpha + (dst & 0x00FF00FFu) * inv + 0x00800080u;
  uint32_t g = ((src >> 8) & 0xFFu) * alpha + ((dst >> 8) & 0xFFu) * inv + 0x80u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return 0xFF000000u | rb | (g << 8);
}

}  // namespace dw::platform
