/*
 * Turns display coordinates and key codes into handler calls on forms and controls. A pointer
 * press looks up a target, a form handle plus a control pointer, and holds it as captured until
 * that button is released, so moves in between skip the lookup. Keys ignore the capture and start
 * at the desktop's active form. Handles are resolved again before a send, because an earlier
 * handler may have unloaded the form.
 */
#include "platform/forms/InputRouter.h"

#include <cmath>

#include "platform/forms/Control.h"

namespace dw::platform {

namespace {
// A plain cast rounds toward zero and would put -0.5 on pixel 0; floor gives -1, which is off the
// display.
int Pixel(float v) { return static_cast<int>(std::floor(v)); }

// The Shift key's own virtual-key codes: either Shift, the left, the right.
bool IsShiftKey(int keyCode) { return keyCode == 0x10 || keyCode == 0xA0 || keyCode == 0xA1; }
}  // namespace

void InputRouter::SetDoubleClick(Millis interval, int distance) {
  doubleInterval_ = interval < Millis{0} ? Millis{0} : interval;
  doubleDistance_ = distance < 0 ? 0 : distance;
}

InputRouter::Target InputRouter::TargetAt(float x, float y) const {
  Target t{desktop_.FormAt(Pixel(x), Pixel(y)), nullptr};
  if (Form* f = desktop_.Get(t.form)) t.control = f->ControlAt(Pixel(x) - f->Left(), Pixel(y) - f->Top());
  return t;
}

Form* InputRouter::Resolve(const Target& t) const { return desktop_.Get(t.form); }

void InputRouter::SendMouse(const Target& t, MouseHandler Form::*formHandler, MouseHandler Control::*controlHandler,
                            int button, int shift, float x, float y) {
  Form* f = Resolve(t);
  if (!f) return;
  const float fx = x - static_cast<float>(f->Left()), fy = y - static_cast<float>(f->Top());
  // A control gets the point relative to its own corner: display (110, 60), with the form at (100,
  // 50) and the control at (4, 4) in it, arrives as (6, 6).
  if (t.control) {
    const MouseHandler& h = t.control->*controlHandler;
    if (h) h(button, shift, fx - static_cast<float>(t.control->Bounds().x), fy - static_cast<float>(t.control->Bounds().y));
    return;
  }
  const MouseHandler& h = f->*formHandler;
  if (h) h(button, shift, fx, fy);
}

void InputRouter::SendPlain(const Target& t, Handler Form::*formHandler, Handler Control::*controlHandler) {
  Form* f = Resolve(t);
  if (!f) return;
  const Handler& h = t.control ? t.control->*controlHandler : f->*formHandler;
  if (h) h();
}

void InputRouter::PointerDown(float x, float y, int button, int shift) {
  NoteCursor(x, y);
  buttonsDown_ |= button;
  shiftDown_ = shift;
  EventLoop::Scope scope(desktop_.Loop());
  const Target t = TargetAt(x, y);
  Form* f = Resolve(t);
  if (!f) {
    lastClickValid_ = false;
    return;
  }
  if (!f->Enabled()) return;  // a disabled form swallows the press
  f->ZOrder();
  f->SetFocus();
  if (t.control && t.control->TakesFocus()) t.control->SetFocus();

  const SteadyTime now = desktop_.Loop().Now();
  // Time and distance limits are inclusive, and each axis is measured alone: with distance 2, a
  // press at (10, 10) is doubled by one at (12, 8) but not by one at (13, 10).
  const bool isDouble = lastClickValid_ && lastClick_.form == t.form && lastClick_.control == t.control &&
                        lastClickButton_ == button && now - lastClickTime_ <= doubleInterval_ &&
                        std::fabs(x - lastClickX_) <= static_cast<float>(doubleDistance_) &&
                        std::fabs(y - lastClickY_) <= static_cast<float>(doubleDistance_);
  // Captured before either kind of press is sent, so the release of a double press also reaches
  // its target; the flag then holds back a second Click.
  captured_ = t;
  capturedButton_ = button;
  capturedIsDouble_ = isDouble;
  if (isDouble) {
    lastClickValid_ = false;  // a third press starts over
    SendPlain(t, &Form::OnDblClick, &Control::OnDblClick);
    return;
  }
  lastClick_ = t;
  lastClickTime_ = now;
  lastClickX_ = x;
  lastClickY_ = y;
  lastClickButton_ = button;
  lastClickValid_ = true;
  SendMouse(t, &Form::OnMouseDown, &Control::OnMouseDown, button, shift, x, y);
}

void InputRouter::PointerMove(float x, float y, int buttons, int shift) {
  NoteCursor(x, y);
  // The buttons a move reports are not trusted to release one: a press
  // stays held until its release comes.
  shiftDown_ = shift;
  EventLoop::Scope scope(desktop_.Loop());
  // A captured form that was unloaded still counts as captured: its moves resolve to nothing and
  // are dropped, not passed to the form beneath.
  const Target t = captured_.form ? captured_ : TargetAt(x, y);
  if (Form* f = Resolve(t); f && f->Enabled()) SendMouse(t, &Form::OnMouseMove, &Control::OnMouseMove, buttons, shift, x, y);
}

void InputRouter::PointerUp(float x, float y, int button, int shift) {
  NoteCursor(x, y);
  buttonsDown_ &= ~button;
  shiftDown_ = shift;
  EventLoop::Scope scope(desktop_.Loop());
  // While one button holds the capture, the release of another sends no event and leaves the
  // capture in place.
  if (!captured_.form || button != capturedButton_) {
    const Target t = TargetAt(x, y);
    if (Form* f = Resolve(t); f && f->Enabled() && !captured_.form)
      SendMouse(t, &Form::OnMouseUp, &Control::OnMouseUp, button, shift, x, y);
    return;
  }
  const Target t = captured_;
  const bool wasDouble = capturedIsDouble_;
  // Cleared before the handlers run, so input routed from inside one is not sent to the old press.
  captured_ = {};
  SendMouse(t, &Form::OnMouseUp, &Control::OnMouseUp, button, shift, x, y);
  // Click only when released over what was pressed.
  const Target under = TargetAt(x, y);
  // The lookup follows OnMouseUp, so a handler that hides or unloads the form also cancels the
  // Click.
  if (!wasDouble && under.form == t.form && under.control == t.control)
    SendPlain(t, &Form::OnClick, &Control::OnClick);
}

// The wheel goes to the form under the pointer even during a capture, and controls are not offered
// it.
void InputRouter::Wheel(float x, float y, int delta, int shift) {
  shiftDown_ = shift;
  EventLoop::Scope scope(desktop_.Loop());
  const Target t = TargetAt(x, y);
  Form* f = Resolve(t);
  if (!f || !f->Enabled() || !f->OnMouseWheel) return;
  f->OnMouseWheel(delta, shift, x - static_cast<float>(f->Left()), y - static_cast<float>(f->Top()));
}

namespace {
// Key input goes to the active form, then to its focused control unless the
// form set the value to 0 or unloaded itself.
template <class FormStep, class ControlStep>
void ToActiveForm(Desktop& desktop, int value, FormStep toForm, ControlStep toControl) {
  EventLoop::Scope scope(desktop.Loop());
  const FormHandle h = desktop.Active();
  Form* f = desktop.Get(h);
  if (!f || !f->Enabled()) return;
  toForm(*f, value);
  // The form is fetched again by handle, as its handler may have unloaded it. The value went by
  // reference: a key the form changed reaches the control changed.
  if (value == 0 || !(f = desktop.Get(h))) return;
  if (Control* c = f->FocusedControl(); c && c->Visible() && c->Enabled()) toControl(*c, value);
}
}  // namespace

void InputRouter::KeyDown(int keyCode, int shift) {
  // Only the stored state is adjusted for the Shift key itself; handlers get shift as it was
  // reported.
  shiftDown_ = IsShiftKey(keyCode) ? (shift | kShiftKey) : shift;
  ToActiveForm(
      desktop_, keyCode, [&](Form& f, int& k) { if (f.OnKeyDown) f.OnKeyDown(k, shift); },
      [&](Control& c, int& k) { c.KeyDown(k, shift); });
}

void InputRouter::KeyUp(int keyCode, int shift) {
  shiftDown_ = IsShiftKey(keyCode) ? (shift & ~kShiftKey) : shift;
  ToActiveForm(
      desktop_, keyCode, [&](Form& f, int& k) { if (f.OnKeyUp) f.OnKeyUp(k, shift); },
      [&](Control& c, int& k) { c.KeyUp(k, shift); });
}

void InputRouter::KeyPress(int charCode) {
  ToActiveForm(
      desktop_, charCode, [](Form& f, int& ch) { if (f.OnKeyPress) f.OnKeyPress(ch); },
      [](Control& c, int& ch) { c.KeyPress(ch); });
}

}  // namespace dw::platform
