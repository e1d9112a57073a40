#pragma once
// One row of a premultiplied picture over the frame: out = src + out * (255 -
// src alpha) / 255, each channel rounded as Div255 rounds and saturating at
// 255 (the arithmetic of Over in PixelMath.h, pixel for pixel). Runs of opaque
// source pixels are copied and runs of clear ones (all four bytes 0) left
// alone without arithmetic: the shipped pictures are mostly one or the other.
// SSE2 everywhere on x86-64, AVX2 where the processor has it (chosen once).
#include <cstdint>

namespace dw::platform {

void OverRow(uint32_t* out, const uint32_t* src, int n);

// The same with a chosen build of the loop, so that tests compare each with
// the pixel-by-pixel one (a build the processor lacks falls back to SSE2).
enum class OverLoop { Scalar, Sse2, Avx2 };
void OverRowWith(OverLoop loop, uint32_t* out, const uint32_t* src, int n);

}  // namespace dw::platform
