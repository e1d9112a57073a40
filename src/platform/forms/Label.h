#pragma once
// A windowless text control: caption, font, colours, alignment, and a back
// that is either filled or transparent (the form's picture shows through).
#include <string>

#include "platform/forms/TextControl.h"

namespace dw::platform {

class Label : public TextControl {
 public:
  using TextControl::TextControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string text);
  bool TransparentBack() const { return transparent_; }
  void SetTransparentBack(bool on);
  Alignment Align() const { return align_; }
  void SetAlign(Alignment a);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);

  void Paint(Surface& target) const override;

 private:
  std::string caption_;
  bool transparent_ = false;
  Alignment align_ = Alignment::Left;
  bool wordWrap_ = false;
};

}  // namespace dw::platform
