#pragma once
// A control on a form: a named element (with an index, for control arrays)
// at a rectangle in the form's pixels. Controls draw themselves into the
// form's picture when the form is composed, and take pointer and key input
// that the form passes on.
#include <optional>
#include <string>

#include "platform/pixels/DisplayLayer.h"
#include "platform/loop/Events.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

class Form;

class Control {
 public:
  Control(Form& owner, std::string name, int index);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  // Free text for the program's own use.
  std::string Tag;

  Rect Bounds() const { return bounds_; }
  // Negative sizes count as 0.
  virtual void SetBounds(int x, int y, int w, int h);
  void Move(int x, int y) { SetBounds(x, y, bounds_.w, bounds_.h); }
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  virtual bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool on);
  // Position 0 brings the control above the other controls of its form,
  // any other position puts it below them.
  void ZOrder(int position = 0);

  bool HasFocus() const;
  // Gives this control the keyboard focus and activates its form. Only
  // controls that take the focus (text boxes, picture boxes) accept it.
  void SetFocus();
  virtual bool TakesFocus() const { return false; }
  // Windowless controls that ignore the pointer let it reach the form.
  virtual bool TakesPointer() const { return true; }

  // Draws the control into its form's picture at Bounds().
  virtual void Paint(Surface& /*target*/) const {}
  // The pixels Paint would put at Bounds(), when they cover the whole
  // rectangle without showing anything under it (every pixel written, none
  // keyed out or blended): a view of Bounds()'s size the form can compose
  // from without painting the picture and controls beneath. Nothing
  // otherwise, which is the safe answer for any control.
  virtual std::optional<ConstSurfaceView> CoveringPixels() const { return std::nullopt; }
  // Fills `layer` with what the control shows now as a layer of the display
  // (its picture, the window of it that shows, the rows changed since the
  // last take, which this take clears) and answers true; false when it has
  // nothing to show that way now. The caller sets the place. A control
  // whose pixels change in place without moving says no, the safe answer.
  virtual bool TakeLayer(DisplayLayer& /*layer*/) { return false; }

  // Key input from the form, after the form's own handlers saw it.
  virtual void KeyDown(int& keyCode, int shift);
  virtual void KeyUp(int& keyCode, int shift);
  virtual void KeyPress(int& keyAscii);
  // The form is being unloaded: stop anything that could call back.
  virtual void Unloading() {}

  MouseHandler OnMouseDown, OnMouseUp, OnMouseMove;
  Handler OnClick, OnDblClick, OnGotFocus, OnLostFocus;
  KeyHandler OnKeyDown, OnKeyUp;
  CharHandler OnKeyPress;

 protected:
  // Asks for the control's place on the form to be drawn again.
  void Changed();
  // The control has just become visible (controls that build themselves at
  // their first show hook in here).
  virtual void Showing() {}

 private:
  Form& owner_;
  std::string name_;
  int index_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace dw::platform
