/*
 * Registers a painter that asks FontCache for the style's font at each call; when none comes back,
 * the text is left undrawn.
 */
#include "platform/FontTextPainter.h"

#include "platform/Font.h"
#include "platform/FontCache.h"
#include "platform/TextPainter.h"

namespace dw::platform {

void InstallFontTextPainter() {
  SetTextPainter([](Surface& target, const Rect& box, std::string_view text, const TextStyle& style) {
    if (const auto font = FontCache::Get(style.font))
      DrawText(target, *font, text, box, ArgbFromColour(style.colour), style.alignment, style.wordWrap);
  });
}

}  // namespace dw::platform
