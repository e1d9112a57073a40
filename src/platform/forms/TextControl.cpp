/*
 * Stores the shared font and colours, keeping a colour's low 24 bits, and calls Changed() after
 * each set.
 */
#include "platform/forms/TextControl.h"

namespace dw::platform {

void TextControl::SetFont(FontSpec font) {
  font_ = std::move(font);
  Changed();
}

void TextControl::SetForeColour(uint32_t colour) {
  fore_ = colour & 0xFFFFFFu;
  Changed();
}

void TextControl::SetBackColour(uint32_t colour) {
  back_ = colour & 0xFFFFFFu;
  Changed();
}

}  // namespace dw::platform
