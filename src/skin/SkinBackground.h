#pragma once
// What a PNG base picture is drawn over (fastmode -1): a background picture
// file or an opaque colour, chosen from the variables "background",
// "backgroundspath" and "defaultbg".
#include <cstdint>
#include <string>

namespace dw {

struct SkinBackground {
  // The picture file to scale under the base; "" for a plain fill.
  std::string File;
  // The fill: alpha 255, red, green, blue (0xAARRGGBB).
  uint32_t Fill = 0xFF000000u;
};

// "background" as it stands when it is "RGB" and six hex digits or an
// existing file; else "backgroundspath" followed by it, else "defaultbg",
// each when it is such a colour or file; else opaque black. An "RGB" text
// that is not six hex digits also gives opaque black.
SkinBackground ChooseSkinBackground();

}  // namespace dw
