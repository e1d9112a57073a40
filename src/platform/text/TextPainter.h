#pragma once
// Labels and text boxes draw their text through one painter that the drawing
// layer installs (it owns fonts). Until one is installed, text is not drawn;
// backgrounds and borders still are.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/text/FontSpec.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

struct TextStyle {
  FontSpec font;
  uint32_t colour = 0;  // system colour, 0x00BBGGRR
  Alignment alignment = Alignment::Left;
  bool wordWrap = false;
};

// Draws text inside box (pixels of target), clipped to box.
using TextPainter = std::function<void(Surface& target, const Rect& box, std::string_view text, const TextStyle& style)>;

void SetTextPainter(TextPainter painter);
// Draws through the installed painter; does nothing when none is installed.
void PaintText(Surface& target, const Rect& box, std::string_view text, const TextStyle& style);

}  // namespace dw::platform
