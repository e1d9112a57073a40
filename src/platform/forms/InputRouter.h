#pragma once
// Turns pointer and key input in display pixels into the events of forms and
// controls. The pointer goes to the top-most form it reaches (see
// Desktop::FormAt) and there to the control under it; from a press to its
// release everything goes to what was pressed. Keys go to the active form
// first and then, unless the form set the key to 0, to its focused control.
// A second press within the double-click time and distance gives DblClick in
// place of MouseDown: Down, Up, Click, DblClick, Up.
#include "platform/loop/Clock.h"
#include "platform/forms/Desktop.h"

namespace dw::platform {

class Control;

class InputRouter {
 public:
  explicit InputRouter(Desktop& desktop) : desktop_(desktop) {}

  void PointerDown(float x, float y, int button = kLeftButton, int shift = 0);
  void PointerMove(float x, float y, int buttons = 0, int shift = 0);
  void PointerUp(float x, float y, int button = kLeftButton, int shift = 0);
  void Wheel(float x, float y, int delta, int shift = 0);
  void KeyDown(int keyCode, int shift = 0);
  void KeyUp(int keyCode, int shift = 0);
  // A typed character (its code; Enter 13, Backspace 8 ...).
  void KeyPress(int charCode);

  // Defaults: 500 ms, and 2 pixels either way.
  void SetDoubleClick(Millis interval, int distance);

  // Where the pointer was last reported or put, in display pixels.
  float CursorX() const { return cursorX_; }
  float CursorY() const { return cursorY_; }
  // Whether a pointer button (kLeftButton ...) is held down now: pressed
  // and not yet released.
  bool ButtonDown(int button) const { return (buttonsDown_ & button) != 0; }
  // The buttons held and the shift keys down as the last input left them,
  // read at any moment as the hardware's state would be (the gesture
  // tracker samples them on its own timer). Presses and releases set the
  // buttons; every input that carries a shift state sets it, and the Shift
  // keys' own presses and releases set or clear Shift.
  int ButtonsDown() const { return buttonsDown_; }
  int ShiftDown() const { return shiftDown_; }

  // Records a pointer moved by the program (no event follows).
  void NoteCursor(float x, float y) {
    cursorX_ = x;
    cursorY_ = y;
  }

 private:
  struct Target {
    FormHandle form;
    Control* control = nullptr;  // valid while form is loaded
  };
  Target TargetAt(float x, float y) const;
  // The target's form while loaded, and its control, else nullptr.
  Form* Resolve(const Target& t) const;
  void SendMouse(const Target& t, MouseHandler Form::*formHandler, MouseHandler Control::*controlHandler, int button,
                 int shift, float x, float y);
  void SendPlain(const Target& t, Handler Form::*formHandler, Handler Control::*controlHandler);

  Desktop& desktop_;
  Target captured_;          // pressed, until the release
  bool capturedIsDouble_ = false;
  int capturedButton_ = 0;
  Target lastClick_;         // the press a second one may double
  SteadyTime lastClickTime_{};
  float lastClickX_ = 0, lastClickY_ = 0;
  int lastClickButton_ = 0;
  bool lastClickValid_ = false;
  Millis doubleInterval_{500};
  int doubleDistance_ = 2;
  float cursorX_ = 0, cursorY_ = 0;
  int buttonsDown_ = 0;
  int shiftDown_ = 0;
};

}  // namespace dw::platform
