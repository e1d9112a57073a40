/*
 * Connects PaintText to the font cache: the installed function gets the font for the style, draws
 * the text, then the caret over it in the same colour.
 */
#include "platform/text/FontTextPainter.h"

#include "platform/pixels/PixelLoops.h"
#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "platform/text/TextPainter.h"

namespace dw::platform {

void InstallFontTextPainter() {
  SetTextPainter([](Surface& target, const Rect& box, std::string_view text, const TextStyle& style) {
    const auto font = FontCache::Get(style.font);
    if (!font) return;
    const uint32_t colour = ArgbFromColour(style.colour);
    DrawText(target, *font, text, box, colour, style.alignment, style.wordWrap);
    // The caret's line may lie below the box, so the bar is cut to the box.
    if (style.caret)
      FillRect(target, CaretRect(*font, text, box, style.alignment, style.wordWrap, *style.caret).Intersect(box), colour);
  });
}

}  // namespace dw::platform
