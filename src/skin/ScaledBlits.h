#pragma once
// Copies skin pictures into a screen's layers, scaled from design size to
// shown size.
#include <cstdint>

#include "platform/DeviceContext.h"

namespace dw {

// Copies the design rectangle (x, y, width, height) of src into dest at the
// same rectangle scaled by scaleX and scaleY. mode &HCC0020 is a plain copy,
// &HFF00FF a colour-key copy.
void DrawImagePart(platform::Hdc dest, int32_t x, int32_t y, int32_t width, int32_t height, platform::Hdc src,
                   float scaleX, float scaleY, int32_t mode);

}  // namespace dw
