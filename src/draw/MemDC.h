#pragma once
// Memory device contexts of plain (fastmode other than -1) bitmaps. Here a
// memory context owns its pixels, so the bitmap and the bitmap selected
// before, which the first design passed alongside, need no handles of their own.
#include <cstdint>
#include <memory>

#include "platform/pixels/DeviceContext.h"

namespace dw {

// A new width x height context, every pixel the key colour &HFF00FF, into
// dc. False (dc untouched) when the size is not positive or the drawing
// memory cannot take it.
bool CreateMemDC(std::unique_ptr<platform::DeviceContext>& dc, int32_t width, int32_t height);

// Frees the context and its pixels; dc becomes empty. Nothing happens when
// dc is already empty.
void FreeMemDC(std::unique_ptr<platform::DeviceContext>& dc);

}  // namespace dw
