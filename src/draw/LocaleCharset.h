#pragma once
// The font character set of a screen for the user's language. Fonts here
// cover Unicode, so the character set changes no glyph drawn; it is kept on
// every font and control as the skin's code expects to find it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/FontSpec.h"

namespace dw {

class SkinForm;

// Unless the user's locale is an English one (or `locale` names a code page
// directly), gives the screen's own font, the font of each of its controls,
// and the `Charset` of its lists "PL", "DL", "PB" and of each scrolling
// label the character set of the locale's code page. A locale whose code
// page is not known changes nothing.
void ApplyLocaleCharset(SkinForm& screen);

// The font's character set for a code page: Thai 222, Shift JIS 128,
// GB 2312 134, Hangul 129, Big5 136, East European 238, Russian 204,
// ANSI 0, Greek 161, Turkish 162, Hebrew 177, Arabic 178, Baltic 186; the
// default character set 1 for any other.
void SetFontCharset(platform::FontSpec& font, int32_t codePage);

// The default ANSI code page of a Windows locale number; nullopt when it
// cannot be read (a locale not known here).
std::optional<int32_t> GetAnsiCodePage(uint32_t locale);

// The text up to its first NUL (the whole text when there is none).
std::string CharSetTrimAtNul(std::string_view text);

}  // namespace dw
