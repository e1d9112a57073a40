#pragma once
// The system's named colours (button face, window text ...) and the
// translation of a colour value that may name one into a plain colour.
// Colour values are 0x00BBGGRR; a value with the high byte 0x80 names the
// system colour of its low byte. There is no desktop theme to ask, so the
// colours are our own fixed table of a light look (SystemColours.cpp).
#include <cstdint>
#include <optional>

namespace dw::platform {

enum SystemColourIndex : uint8_t {
  kScrollBarColour = 0,
  kDesktopColour = 1,
  kActiveCaptionColour = 2,
  kInactiveCaptionColour = 3,
  kMenuColour = 4,
  kWindowColour = 5,
  kWindowFrameColour = 6,
  kMenuTextColour = 7,
  kWindowTextColour = 8,
  kCaptionTextColour = 9,
  kActiveBorderColour = 10,
  kInactiveBorderColour = 11,
  kAppWorkspaceColour = 12,
  kHighlightColour = 13,
  kHighlightTextColour = 14,
  kButtonFaceColour = 15,
  kButtonShadowColour = 16,
  kGreyTextColour = 17,
  kButtonTextColour = 18,
  kInactiveCaptionTextColour = 19,
  kButtonHighlightColour = 20,
  kDarkShadowColour = 21,
  kLightColour = 22,
  kInfoTextColour = 23,
  kInfoBackColour = 24,
};
inline constexpr int kSystemColourCount = 25;

// The colour value that names a system colour.
constexpr uint32_t SystemColourValue(SystemColourIndex index) { return 0x80000000u | index; }

// The plain colour (0x00BBGGRR) of a system colour; none past the table.
std::optional<uint32_t> SystemColour(int index);

// A colour value as a plain colour: plain values as they are (a palette
// RGB value, high byte 0x02, by its colour bytes), system colours through
// the table; none for anything else (an unknown system colour, a palette
// index, other high bytes).
std::optional<uint32_t> TranslateColor(uint32_t colour);

}  // namespace dw::platform
