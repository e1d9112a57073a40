#include "platform/forms/Control.h"

#include "platform/forms/Form.h"

namespace dw::platform {

namespace {
constexpr int kMaxSide = 16384;
}

Control::Control(Form& owner, std::string name, int index) : owner_(owner), name_(std::move(name)), index_(index) {}

void Control::SetBounds(int x, int y, int w, int h) {
  const Rect r = Rect::Make(x, y, std::min(w, kMaxSide), std::min(h, kMaxSide));
  if (r == bounds_) return;
  const Rect was = bounds_;
  bounds_ = r;
  owner_.Refresh(was);  // the place it left shows what lies under it again
  Changed();
}

void Control::SetVisible(bool on) {
  if (on == visible_) return;
  visible_ = on;
  if (!on && HasFocus()) owner_.SetFocusedControl(nullptr);
  Changed();
  if (on) Showing();
}

void Control::SetEnabled(bool on) {
  enabled_ = on;
  if (!on && HasFocus()) owner_.SetFocusedControl(nullptr);
}

void Control::ZOrder(int position) {
  if (position == 0)
    owner_.BringControlToFront(*this);
  else
    owner_.SendControlToBack(*this);
}

bool Control::HasFocus() const { return owner_.FocusedControl() == this; }

void Control::SetFocus() {
  if (!TakesFocus() || !visible_ || !Enabled()) return;
  owner_.SetFocusedControl(this);
  owner_.SetFocus();
}

void Control::KeyDown(int& keyCode, int shift) {
  if (OnKeyDown) OnKeyDown(keyCode, shift);
}

void Control::KeyUp(int& keyCode, int shift) {
  if (OnKeyUp) OnKeyUp(keyCode, shift);
}

void Control::KeyPress(int& keyAscii) {
  if (OnKeyPress) OnKeyPress(keyAscii);
}

// Only the control's own place is composed again: a caption written on a
// label must not cost the whole screen's composing and sending.
void Control::Changed() { owner_.Refresh(bounds_); }

}  // namespace dw::platform
