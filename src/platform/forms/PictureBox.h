#pragma once
// A control with a picture of its own (what is drawn into it survives being
// covered); with AutoSize it takes the size of the picture it is given.
#include "platform/forms/Control.h"

namespace dw::platform {

class PictureBox : public Control {
 public:
  using Control::Control;

  Surface& Picture() { return picture_; }
  const Surface& Picture() const { return picture_; }
  // Replaces the picture; with AutoSize the box takes its size.
  void SetPicture(Surface picture);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  uint32_t BackColour() const { return back_; }
  void SetBackColour(uint32_t colour) { back_ = colour & 0xFFFFFFu; }
  // Fills the picture with the back colour.
  void Cls();
  // Asks for the form to be composed again after drawing into Picture().
  void Refresh() { Changed(); }

  // Resizing keeps what overlaps; new parts take the back colour.
  void SetBounds(int x, int y, int w, int h) override;
  void Paint(Surface& target) const override;
  bool TakesFocus() const override { return true; }

 private:
  Surface picture_;
  uint32_t back_ = 0xFFFFFF;
  bool autoSize_ = false;
};

}  // namespace dw::platform
