#pragma once
// Writes a surface as a PNG file (8-bit RGB; the alpha byte is dropped, as
// on a screen). The file is written to a new copy and renamed over the old.
#include <string>

#include "platform/pixels/Surface.h"

namespace dw::platform {

// False when the surface is empty or the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);

}  // namespace dw::platform
