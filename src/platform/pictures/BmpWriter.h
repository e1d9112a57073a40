#pragma once
// Writes 32-bit BMP files: the 14-byte file header, the 40-byte bitmap
// information header, one zero colour-table entry, then the pixels bottom
// row first, four bytes each (blue, green, red and the fourth byte as held),
// rows not padded. A w x h picture gives 58 + 4wh bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixels/Surface.h"

namespace dw::platform {

constexpr uint32_t kBmpHeaderBytes = 58;

// The file's bytes.
std::vector<uint8_t> EncodeBmp32(ConstSurfaceView picture);

// Writes the file through a new copy renamed over the old one, so a failed
// write never leaves a damaged file in place. False when the folder is
// missing or a write fails; nothing is left behind then.
bool SaveBmp32(const std::string& path, ConstSurfaceView picture);

}  // namespace dw::platform
