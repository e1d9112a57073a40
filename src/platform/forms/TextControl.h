#pragma once
// What the text controls (labels, text boxes) share: a font and the colours
// of their text and back.
#include "platform/forms/Control.h"
#include "platform/text/FontSpec.h"

namespace dw::platform {

class TextControl : public Control {
 public:
  using Control::Control;

  const FontSpec& Font() const { return font_; }
  void SetFont(FontSpec font);
  // System colours, 0x00BBGGRR.
  uint32_t ForeColour() const { return fore_; }
  void SetForeColour(uint32_t colour);
  uint32_t BackColour() const { return back_; }
  void SetBackColour(uint32_t colour);

 private:
  FontSpec font_;
  uint32_t fore_ = 0;
  uint32_t back_ = 0xFFFFFF;
};

}  // namespace dw::platform
