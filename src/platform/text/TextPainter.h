#pragma once
// Labels and text boxes draw their text through one painter that the drawing
// layer installs (it owns fonts). Until one is installed, text is not drawn;
// backgrounds and borders still are.
#include <cstdint>
#include <functional>
#include <optional>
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
  // A text box with the focus: the caret stands before this byte of the
  // text, drawn as a steady bar in the text's colour (also in an empty box).
  std::optional<std::size_t> caret;
};

// Draws text inside box (pixels of target), clipped to box.
using TextPainter = std::function<void(Surface& target, const Rect& box, std::string_view text, const TextStyle& style)>;

void SetTextPainter(TextPainter painter);
// Draws through the installed painter; does nothing when none is installed
// or when there is neither text nor caret to draw.
void PaintText(Surface& target, const Rect& box, std::string_view text, const TextStyle& style);

}  // namespace dw::platform
