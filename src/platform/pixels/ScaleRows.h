#pragma once
// How a scaled draw reads its source pixels and lands its results, and the
// row loops that land them (SSE2 on x86-64, bit for bit the per-pixel
// arithmetic of PixelMath.h).
#include <cstdint>
#include <optional>

namespace dw::platform {

enum class ScaleLoad {
  Plain,             // the pixel as it is (premultiplied where it has alpha)
  KeyToTransparent,  // key-colour pixels become transparent black, the rest opaque
};

enum class ScaleStore {
  Replace,  // the result replaces the destination pixel
  SkipKey,  // the same, except where the result shows the key colour
  Over,     // the result, scaled by alpha / 255, goes over the destination
};

struct ScaleOps {
  ScaleLoad load = ScaleLoad::Plain;
  ScaleStore store = ScaleStore::Replace;
  uint32_t keyRgb = 0;  // for KeyToTransparent and SkipKey (0x00RRGGBB)
  uint8_t alpha = 255;  // for Over
};

// One pixel each way, as the row loops do it.
uint32_t LoadPixel(uint32_t p, const ScaleOps& ops);
void StorePixel(uint32_t& d, uint32_t s, const ScaleOps& ops);

// n results in s landed on d.
void StoreRow(uint32_t* d, const uint32_t* s, int n, const ScaleOps& ops);

// n pixels of s copied to out, made opaque (alpha byte 255). The two rows
// do not overlap.
void OpaqueRow(uint32_t* out, const uint32_t* src, int n);

// n pixels of s copied to d except where their colour bytes equal keyRgb.
// The two rows do not overlap.
void KeyedCopyRow(uint32_t* d, const uint32_t* s, int n, uint32_t keyRgb);

// out = s where s is not keyRgb, else under: a keyed row over another
// written in one pass. out overlaps neither.
void KeyedMergeRow(uint32_t* out, const uint32_t* s, const uint32_t* under, int n, uint32_t keyRgb);

// The two keyed loops above as built for one instruction set: the baseline
// x86-64 (SSE2), AVX2 and AVX-512 where the processor runs them (nullopt
// elsewhere). The loops above use the widest there is.
struct KeyedRowLoops {
  void (*copy)(uint32_t* d, const uint32_t* s, int n, uint32_t keyRgb);
  void (*merge)(uint32_t* out, const uint32_t* s, const uint32_t* under, int n, uint32_t keyRgb);
};
KeyedRowLoops BaselineKeyedRows();
std::optional<KeyedRowLoops> Avx2KeyedRows();
std::optional<KeyedRowLoops> Avx512KeyedRows();

}  // namespace dw::platform
