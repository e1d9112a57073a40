#pragma once
// A windowless text control: caption, font, colours, alignment, and a back
// that is either filled or transparent (the form's picture shows through).
#include <string>

#include "platform/Control.h"
#include "platform/FontSpec.h"

namespace dw::platform {

class Label : public Control {
 public:
  using Control::Control;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string text);
  const FontSpec& Font() const { return font_; }
  void SetFont(FontSpec font);
  uint32_t ForeColour() const { return fore_; }
  void SetForeColour(uint32_t colour);
  uint32_t BackColour() const { return back_; }
  void SetBackColour(uint32_t colour);
  bool TransparentBack() const { return transparent_; }
  void SetTransparentBack(bool on);
  Alignment Align() const { return align_; }
  void SetAlign(Alignment a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);

  void Paint(Surface& target) const override;

 private:
  std::string caption_;
  FontSpec font_;
  uint32_t fore_ = 0;
  uint32_t back_ = 0xFFFFFF;
  bool transparent_ = false;
  Alignment align_ = Alignment::Left;
  bool wordWrap_ = false;
};

}  // namespace dw::platform
