#include "platform/forms/Form.h"

#include <algorithm>
#include <climits>

#include "platform/system/AsciiCase.h"
#include "platform/forms/Desktop.h"
#include "platform/pixels/PixelLoops.h"

namespace dw::platform {

Form::Form(Desktop& desktop, FormHandle handle) : desktop_(desktop), handle_(handle) {}

Form::~Form() = default;

void Form::SetBounds(int x, int y, int w, int h) {
  const int largest = desktop_.LargestWindowSide();
  w = std::clamp(w, 0, largest);
  h = std::clamp(h, 0, largest);
  // The far edges must fit an int too: a place read as INT_MAX moves left
  // by the width.
  const Rect r = Rect::Make(std::min(x, INT_MAX - w), std::min(y, INT_MAX - h), w, h);
  if (r == bounds_) return;
  if (r.w != bounds_.w || r.h != bounds_.h) {
    Surface next(r.w, r.h, Surface::Unfilled{});
    next.Fill(ArgbFromColour(backColour_));
    CopyRect(picture_, Rect{0, 0, picture_.Width(), picture_.Height()}, next, 0, 0);
    picture_ = std::move(next);
  }
  bounds_ = r;
  clipCovers_ = clip_ && clip_->Covers(bounds_.w, bounds_.h);
  Refresh();
}

void Form::Show(bool activate) {
  if (!loaded_) return;
  if (!visible_) {
    visible_ = true;
    Refresh();
  }
  if (activate) SetFocus();
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  desktop_.FormHidden(*this);
  Refresh();
}

void Form::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) desktop_.FormHidden(*this);
}

void Form::SetTopMost(bool on) {
  // A form already in the normal band keeps its place there: taking the
  // top-most flag off a screen must not lift it over the menu shown above it.
  if (!on && !topMost_) return;
  topMost_ = on;
  desktop_.Raise(*this, false);
}

void Form::ZOrder(bool toBack) { desktop_.Raise(*this, toBack); }

void Form::SetFocus() { desktop_.Activate(handle_); }

bool Form::HasFocus() const { return desktop_.Active() == handle_; }

void Form::SetOpacity(int alpha) {
  opacity_ = std::clamp(alpha, 0, 255);
  Refresh();
}

void Form::SetColourKey(uint32_t colour) {
  colourKey_ = colour & 0xFFFFFFu;
  Refresh();
}

void Form::ClearColourKey() {
  colourKey_.reset();
  Refresh();
}

void Form::SetClickThrough(bool on) { clickThrough_ = on; }

void Form::SetClip(Region region) {
  clip_ = std::move(region);
  clipCovers_ = clip_->Covers(bounds_.w, bounds_.h);
  Refresh();
}

void Form::ClearClip() {
  clip_.reset();
  clipCovers_ = false;
  Refresh();
}

bool Form::InClip(int x, int y) const {
  if (x < 0 || y < 0 || x >= bounds_.w || y >= bounds_.h) return false;
  return !clip_ || clip_->Contains(x, y);
}

void Form::Cls() {
  picture_.Fill(ArgbFromColour(backColour_));
  Refresh();
}

void Form::Refresh() { desktop_.Touch(); }

void Form::Refresh(const Rect& area) {
  // Parts outside the form show nothing of it; a hidden form shows nothing.
  const Rect inside = area.Intersect(Rect{0, 0, bounds_.w, bounds_.h});
  if (visible_ && !inside.Empty()) desktop_.Damage(inside.Offset(bounds_.x, bounds_.y));
}

Control* Form::Find(std::string_view name, int index) const {
  for (const auto& c : controls_)
    if (c->Index() == index && EqualsFolded(c->Name(), name)) return c.get();
  return nullptr;
}

std::vector<Control*> Form::Controls() const {
  std::vector<Control*> out;
  for (const auto& c : controls_) out.push_back(c.get());
  return out;
}

void Form::SetFocusedControl(Control* control) {
  if (control == focused_) return;
  if (control && (&control->Owner() != this || !control->TakesFocus())) return;
  Control* old = focused_;
  focused_ = control;
  if (old && old->OnLostFocus) old->OnLostFocus();
  if (focused_ == control && control && control->OnGotFocus) control->OnGotFocus();
  Refresh();
}

void Form::BringControlToFront(Control& control) {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == &control; });
  if (it == controls_.end()) return;
  std::rotate(it, it + 1, controls_.end());
  Refresh(control.Bounds());
}

void Form::SendControlToBack(Control& control) {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == &control; });
  if (it == controls_.end()) return;
  std::rotate(controls_.begin(), it, it + 1);
  Refresh(control.Bounds());
}

Control* Form::ControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control& c = **it;
    if (c.Visible() && c.Enabled() && c.TakesPointer() && c.Bounds().Contains(x, y)) return &c;
  }
  return nullptr;
}

ConstSurfaceView Form::ImageArea(const Rect& area) const {
  const Rect cut = area.Intersect(picture_.Bounds());
  auto overlaps = [&](const auto& c) { return c->Visible() && !c->Bounds().Intersect(cut).Empty(); };
  if (cut.Empty() || std::none_of(controls_.begin(), controls_.end(), overlaps)) return picture_.View(cut);
  // A control on top that covers the area with its own pixels hides the
  // picture and every control beneath it: its pixels are the image, with
  // no copy (a list scrolling under the finger recomposes only itself).
  const Control* top = TopControlOver(cut);
  if (const Rect b = top->Bounds(); b.Intersect(cut) == cut)
    if (const auto own = top->CoveringPixels(); own && own->Width() == b.w && own->Height() == b.h)
      return own->Sub(cut.Offset(-b.x, -b.y));
  // Controls paint at their own places, so the scratch reaches from the
  // form's corner to the area's far edges; only the area is read back.
  Surface& scratch = desktop_.Scratch(cut.Right(), cut.Bottom());
  CopyRect(picture_, cut, scratch, cut.x, cut.y);
  for (const auto& c : controls_)
    if (overlaps(c)) c->Paint(scratch);
  return scratch.View().Sub(cut);
}

Control* Form::TopControlOver(const Rect& area) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Visible() && !(*it)->Bounds().Intersect(area).Empty()) return it->get();
  return nullptr;
}

void Form::MarkUnloaded() {
  loaded_ = false;
  for (auto& c : controls_) c->Unloading();
  focused_ = nullptr;
  Hide();
}

}  // namespace dw::platform
