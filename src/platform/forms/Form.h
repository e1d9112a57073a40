#pragma once
// A top-level window of ours. It keeps its drawing in a picture of its own
// size (what is drawn survives being covered) and is composed with the other
// forms into the frame the display shows. Made, found and unloaded through
// the Desktop; reach it through its FormHandle wherever it may have been
// unloaded meanwhile.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/loop/Events.h"
#include "platform/text/FontSpec.h"
#include "platform/forms/FormHandle.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Region.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

class Desktop;

class Form {
 public:
  Form(Desktop& desktop, FormHandle handle);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  FormHandle Handle() const { return handle_; }
  Desktop& GetDesktop() const { return desktop_; }
  // False from the moment the form is unloaded.
  bool Loaded() const { return loaded_; }

  const std::string& ClassName() const { return className_; }
  void SetClassName(std::string name) { className_ = std::move(name); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  // Free text for the program's own use.
  std::string Tag;
  // The form's own font (its character set follows the user's language).
  FontSpec Font;

  Rect Bounds() const { return bounds_; }
  int Left() const { return bounds_.x; }
  int Top() const { return bounds_.y; }
  int Width() const { return bounds_.w; }
  int Height() const { return bounds_.h; }
  // Negative sizes count as 0; the picture keeps what overlaps the new size
  // and the rest takes the back colour.
  void SetBounds(int x, int y, int w, int h);
  void Move(int x, int y) { SetBounds(x, y, bounds_.w, bounds_.h); }

  bool Visible() const { return visible_; }
  // Showing activates the form unless activate is false.
  void Show(bool activate = true);
  void Hide();
  void SetVisible(bool on) { on ? Show() : Hide(); }
  // A disabled form takes no input; presses on it are swallowed.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  // Top-most forms stay above all others.
  bool TopMost() const { return topMost_; }
  void SetTopMost(bool on);
  // Brings the form to the front of its band, or sends it to the back.
  void ZOrder(bool toBack = false);

  // Activates the form: key input goes to it.
  void SetFocus();
  bool HasFocus() const;

  // Constant opacity 0 (invisible) to 255 (opaque); clamped.
  int Opacity() const { return opacity_; }
  void SetOpacity(int alpha);
  // Pixels of the key colour (a system colour, 0x00BBGGRR) are not shown and
  // let the pointer through.
  std::optional<uint32_t> ColourKey() const { return colourKey_; }
  void SetColourKey(uint32_t colour);
  void ClearColourKey();
  // The pointer passes through to the forms below.
  bool ClickThrough() const { return clickThrough_; }
  void SetClickThrough(bool on);
  // Drawn through opacity or a colour key (left out of plain screen copies).
  bool Layered() const { return opacity_ < 255 || colourKey_.has_value(); }
  // The window's shape, in its own pixels; none means the whole rectangle.
  const std::optional<Region>& Clip() const { return clip_; }
  void SetClip(Region region);
  void ClearClip();
  // (x, y) in the form's pixels lies inside the form and its region.
  bool InClip(int x, int y) const;

  Surface& Picture() { return picture_; }
  const Surface& Picture() const { return picture_; }
  uint32_t BackColour() const { return backColour_; }
  void SetBackColour(uint32_t colour) { backColour_ = colour; }
  // Fills the picture with the back colour.
  void Cls();
  // Asks for the form to be composed again (after drawing into Picture()).
  void Refresh();
  // The same for one area of the picture (the form's own pixels) only.
  void Refresh(const Rect& area);

  // Controls, found by name (any letter case) and index.
  template <class T>
  T& Add(std::string name, int index = 0) {
    auto control = std::make_unique<T>(*this, std::move(name), index);
    T& ref = *control;
    controls_.push_back(std::move(control));
    Refresh();
    return ref;
  }
  Control* Find(std::string_view name, int index = 0) const;
  template <class T>
  T* FindAs(std::string_view name, int index = 0) const {
    return dynamic_cast<T*>(Find(name, index));
  }
  // Bottom first.
  std::vector<Control*> Controls() const;
  Control* FocusedControl() const { return focused_; }
  void SetFocusedControl(Control* control);
  void BringControlToFront(Control& control);
  // Puts the control below every other control of the form.
  void SendControlToBack(Control& control);
  // The top-most visible, enabled control under (x, y) that takes the pointer.
  Control* ControlAt(int x, int y) const;

  // The picture with the visible controls drawn over it, over area (the
  // form's pixels, cut to the form). Where no visible control overlaps the
  // area this is the picture itself; otherwise the controls that overlap it
  // paint into the desktop's scratch pixels, valid until the next call.
  ConstSurfaceView ImageArea(const Rect& area) const;
  // The top-most visible control overlapping area (the form's pixels);
  // nullptr when none does.
  Control* TopControlOver(const Rect& area) const;
  // The region holds every pixel of the form: the form draws as if it had none.
  bool ClipCoversForm() const { return clipCovers_; }

  MouseHandler OnMouseDown, OnMouseUp, OnMouseMove;
  Handler OnClick, OnDblClick, OnGotFocus, OnLostFocus;
  KeyHandler OnKeyDown, OnKeyUp;
  CharHandler OnKeyPress;
  WheelHandler OnMouseWheel;
  // Runs when the form is unloaded, before it is hidden.
  Handler OnUnload;

 private:
  friend class Desktop;
  void MarkUnloaded();

  Desktop& desktop_;
  FormHandle handle_;
  bool loaded_ = true;
  std::string className_;
  std::string caption_;
  Rect bounds_;
  bool visible_ = false;
  bool enabled_ = true;
  bool topMost_ = false;
  int opacity_ = 255;
  std::optional<uint32_t> colourKey_;
  bool clickThrough_ = false;
  std::optional<Region> clip_;
  bool clipCovers_ = false;
  uint32_t backColour_ = 0;
  Surface picture_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focused_ = nullptr;
};

}  // namespace dw::platform
