#pragma once
// Copying pictures between surfaces: plain and overlapping copies, raster
// operations, stretches and the colour-key blit. Coordinates are relative to
// the views given; whatever falls outside a view is clipped.
#include <cstdint>

#include "platform/pixels/DeviceContext.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

// The raster operations drawing code passes with a copy (their usual numbers).
enum RasterOp : uint32_t {
  kSrcCopy = 0x00CC0020,
  kSrcPaint = 0x00EE0086,    // OR
  kSrcAnd = 0x008800C6,      // AND
  kSrcInvert = 0x00660046,   // XOR
  kNotSrcCopy = 0x00330008,  // inverted source
  kDstInvert = 0x00550009,   // inverted destination
  kBlackness = 0x00000042,
  kWhiteness = 0x00FF0062,
};

// The key colour of plain pictures as surface colour bytes (0x00RRGGBB).
constexpr uint32_t kKeyRgb = 0xFF00FF;

// srcRect of src to (dx, dy) of dst, pixel for pixel. The two may be parts of
// one surface and may overlap.
void Copy(SurfaceView dst, int dx, int dy, ConstSurfaceView src, const Rect& srcRect);
// The same within one surface.
void CopyWithin(Surface& surface, const Rect& from, int toX, int toY);

// A copy combined with the destination by a raster operation (all four bytes).
// False, and nothing drawn, for an operation not in RasterOp.
bool RasterBlit(SurfaceView dst, int dx, int dy, ConstSurfaceView src, const Rect& srcRect, uint32_t rop);

// srcRect scaled into dstRect, replacing the pixels.
void Stretch(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
             StretchMode mode);

// srcRect into dstRect, leaving the destination as it is wherever the source
// shows the key colour (compared on the colour bytes; alpha is ignored).
// Equal sizes copy pixel for pixel. Stretched with the smooth filter, key
// pixels count as fully transparent, so no key colour bleeds into the edges.
void ColourKeyBlit(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                   uint32_t keyRgb, StretchMode mode);

// The same-size colour-key copy of srcRect to (dx, dy), clipped to both.
void ColourKeyCopy(SurfaceView dst, int dx, int dy, ConstSurfaceView src, Rect srcRect, uint32_t keyRgb);

// A keyed picture over another in one pass: dst = src where src is not the
// key colour (0x00RRGGBB), else under. All three views have dst's size;
// nothing is written when they differ. Answers whether it wrote.
bool ColourKeyOver(SurfaceView dst, ConstSurfaceView src, ConstSurfaceView under, uint32_t keyRgb);

// Clips a same-size blit of srcRect to (dx, dy) against both bounds, moving
// all four together. False when nothing is left.
bool ClipBlit(const Rect& dstBounds, int& dx, int& dy, const Rect& srcBounds, Rect& srcRect);

// Calls op(uint32_t& d, uint32_t s) for every pixel pair of a same-size blit
// of srcRect to (dx, dy), clipped to both views.
template <class Op>
void ForEachPixelPair(SurfaceView dst, int dx, int dy, ConstSurfaceView src, Rect srcRect, Op op) {
  if (!ClipBlit(dst.Bounds(), dx, dy, src.Bounds(), srcRect)) return;
  for (int j = 0; j < srcRect.h; ++j) {
    uint32_t* d = dst.Row(dy + j) + dx;
    const uint32_t* p = src.Row(srcRect.y + j) + srcRect.x;
    for (int i = 0; i < srcRect.w; ++i) op(d[i], p[i]);
  }
}

}  // namespace dw::platform
