#pragma once
// A windowless picture control: shows a picture at the control's place.
#include "platform/forms/Control.h"

namespace dw::platform {

class ImageControl : public Control {
 public:
  using Control::Control;

  const Surface& Picture() const { return picture_; }
  // Without Stretch the control takes the picture's size.
  void SetPicture(Surface picture);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);

  // Draws the picture at its own size, clipped to the control; with Stretch
  // scaled (smoothly) to the control's size.
  void Paint(Surface& target) const override;

 private:
  Surface picture_;
  bool stretch_ = false;
};

}  // namespace dw::platform
