#include "platform/forms/SystemColours.h"

#include <array>

namespace dw::platform {

namespace {

constexpr uint32_t Bgr(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr std::array<uint32_t, kSystemColourCount> kTable = {
    Bgr(200, 200, 200),  // scroll bar
    Bgr(0, 0, 0),        // desktop
    Bgr(153, 180, 209),  // active caption
    Bgr(191, 205, 219),  // inactive caption
    Bgr(240, 240, 240),  // menu
    Bgr(255, 255, 255),  // window
    Bgr(100, 100, 100),  // window frame
    Bgr(0, 0, 0),        // menu text
    Bgr(0, 0, 0),        // window text
    Bgr(0, 0, 0),        // caption text
    Bgr(180, 180, 180),  // active border
    Bgr(244, 247, 252),  // inactive border
    Bgr(171, 171, 171),  // application workspace
    Bgr(0, 120, 215),    // highlight
    Bgr(255, 255, 255),  // highlighted text
    Bgr(240, 240, 240),  // button face
    Bgr(160, 160, 160),  // button shadow
    Bgr(109, 109, 109),  // grey text
    Bgr(0, 0, 0),        // button text
    Bgr(0, 0, 0),        // inactive caption text
    Bgr(255, 255, 255),  // button highlight
    Bgr(105, 105, 105),  // dark shadow
    Bgr(227, 227, 227),  // light
    Bgr(0, 0, 0),        // tooltip text
    Bgr(255, 255, 225),  // tooltip back
};

}  // namespace

std::optional<uint32_t> SystemColour(int index) {
  if (index < 0 || index >= kSystemColourCount) return std::nullopt;
  return kTable[static_cast<std::size_t>(index)];
}

std::optional<uint32_t> TranslateColor(uint32_t colour) {
  switch (colour >> 24) {
    case 0x00:
    case 0x02: return colour & 0xFFFFFFu;
    case 0x80:
      if (colour & 0x00FFFF00u) return std::nullopt;
      return SystemColour(static_cast<int>(colour & 0xFFu));
    default: return std::nullopt;
  }
}

}  // namespace dw::platform
