#pragma once
// The forms of the program and their stacking: made here, found by checked
// handle, class or caption, unloaded here. A form unloaded inside one of its
// own handlers is hidden at once and freed only when the event loop has
// unwound, so the handler can finish safely.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHandle.h"

namespace dw::platform {

class Desktop {
 public:
  Desktop(EventLoop& loop, int width, int height);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  EventLoop& Loop() const { return loop_; }
  // The display's size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height);
  // A window is at most this many pixels on a side; a larger size is cut to
  // it. No display of ours is bigger than the default, and a small display
  // that makes windows no larger than itself (a fuzzer's) sets its own.
  static constexpr int kLargestWindowSide = 16384;
  int LargestWindowSide() const { return largestWindowSide_; }
  void SetLargestWindowSide(int side);
  // What shows where no form covers the display (system colour).
  uint32_t BackgroundColour() const { return background_; }
  void SetBackgroundColour(uint32_t colour);

  // A new hidden, empty form at the front of the normal band.
  Form& CreateForm(std::string className = {}, std::string caption = {});
  // The loaded form of a handle; nullptr for an unknown or unloaded one.
  Form* Get(FormHandle handle) const;
  // Runs the form's OnUnload, hides it, stops its timers and frees it once
  // the loop has unwound. False for an unknown or already unloaded form.
  bool Unload(FormHandle handle);
  // The first loaded form, top first, whose class and caption match (any
  // letter case); an empty argument matches any.
  FormHandle Find(std::string_view className, std::string_view caption) const;

  // Loaded forms, bottom first: the normal band, then the top-most band.
  const std::vector<std::unique_ptr<Form>>& ZOrder() const { return order_; }
  // Puts a form directly behind another of its band; false (nothing moved)
  // for an unknown form or one of the other band.
  bool PlaceBehind(FormHandle handle, FormHandle other);
  // The form that takes key input; none when no form is active.
  FormHandle Active() const { return active_; }
  // Activates a visible, enabled form; false otherwise.
  bool Activate(FormHandle handle);

  // The top-most form under (x, y) that the pointer reaches: visible, not
  // click-through, the point inside its region and not on a key-coloured
  // pixel. Disabled forms are found too (they swallow the press).
  FormHandle FormAt(int x, int y) const;
  // Every pixel of the form that lies on the display is under a visible
  // opaque form above it (opacity 255, no colour key, not click-through).
  // A hidden form, or one wholly off the display, counts as covered.
  bool IsFullyCovered(FormHandle handle) const;

  // Changes with every change that alters the composed frame.
  std::uint64_t Revision() const { return revision_; }
  // A change that may alter any part of the frame (stacking, a form shown,
  // moved or hidden): the whole display is damaged.
  void Touch() {
    ++revision_;
    damage_ = Rect{0, 0, width_, height_};
    damageRects_.assign(1, damage_);
    if (onChange_) onChange_();
  }
  // Called after every change that raises the revision: the presenter wakes
  // its frame timer only then, so an unchanged desktop costs no wake-ups.
  void SetOnChange(std::function<void()> fn) { onChange_ = std::move(fn); }
  // A change inside one area (display pixels) only, such as one button
  // painted again: the damage grows by its bounding box.
  void Damage(const Rect& area);
  // What changed since the presenter last took the damage; empty when
  // nothing did.
  Rect Damaged() const { return damage_; }
  // Answers the damage and starts a new one.
  Rect TakeDamage();
  // The damage as the few rectangles it is made of (overlapping ones merged;
  // past kMaxDamageRects they become their bounding box) into `into`, and
  // starts a new one. The two lists trade their memory: a frame allocates none.
  void TakeDamageRects(std::vector<Rect>& into);
  static constexpr std::size_t kMaxDamageRects = 8;

  // Scratch pixels of at least width x height that the compositor lends a
  // form to paint its controls into; one for the whole display, not one per
  // form, so a screen costs no composed copy of itself.
  Surface& Scratch(int width, int height) const;

 private:
  friend class Form;
  // Moves a form to the front of its band (or the back).
  void Raise(Form& form, bool toBack);
  // The form was hidden or disabled: pass the activation on.
  void FormHidden(Form& form);
  // The form's focused control is drawn again: a text box shows its caret
  // only while its form is the active one.
  static void RedrawFocused(Form* form);
  std::size_t BandStart(bool topMost) const;

  EventLoop& loop_;
  int width_;
  int height_;
  int largestWindowSide_ = kLargestWindowSide;
  uint32_t background_ = 0;
  std::vector<std::unique_ptr<Form>> order_;
  // Unloaded forms waiting for the loop to unwind.
  std::shared_ptr<std::vector<std::unique_ptr<Form>>> unloaded_;
  FormHandle active_;
  std::uint64_t nextId_ = 1;
  std::uint64_t revision_ = 1;
  Rect damage_;
  std::vector<Rect> damageRects_;
  mutable Surface scratch_;
  std::function<void()> onChange_;
};

}  // namespace dw::platform
