#pragma once
// Scaled draws on our own row loops: the source of srcRect drawn into
// dstRect (each may reach past its surface: the destination is clipped,
// source reads are clamped to what exists). The results are the scaling
// engine's (Resample.h) to the bit; only the work is arranged for speed:
// tables prepared once per size pair, two-tap enlargements in SSE2, and a
// nearest row drawn once and copied for the rows that repeat it.
#include "platform/pixels/AxisPlans.h"
#include "platform/pixels/Resample.h"
#include "platform/pixels/ScaleRows.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

// Area average when shrinking, bilinear when enlarging.
void ScaleSmooth(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                 const ScaleOps& ops);

// Nearest sampling with the given mapping (NearestCentre or NearestFixed16).
// False, with nothing drawn, when the mapping cannot serve this geometry
// (NearestCentre serves every one).
bool ScaleNearest(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                  AxisMapping mapping, const ScaleOps& ops);

// The engine's general loop with the same operations: what the fast paths
// must equal, and the path for what they do not cover.
void ScaleGeneral(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect, Filter filter,
                  const ScaleOps& ops);

}  // namespace dw::platform
