#include "platform/text/FontTextPainter.h"

#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "platform/text/TextPainter.h"

namespace dw::platform {

void InstallFontTextPainter() {
  SetTextPainter([](Surface& target, const Rect& box, std::string_view text, const TextStyle& style) {
    if (const auto font = FontCache::Get(style.font))
      DrawText(target, *font, text, box, ArgbFromColour(style.colour), style.alignment, style.wordWrap);
  });
}

}  // namespace dw::platform
