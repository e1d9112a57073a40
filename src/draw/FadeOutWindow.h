#pragma once
// A throw-away window that fades a copy of part of the display out: it
// starts fully opaque over the place, loses FadeStepSize of opacity every
// 25 ms and unloads itself once it is nearly transparent, so that what lies
// beneath (a new screen, a changed indicator) dissolves into view. It never
// takes a press or the keys.
//
// One window per fade: make it, set what differs from the defaults, call
// FadeRect once and forget it.
//
//   FadeOutWindow::New()->FadeRect(x, y, x, y, w, h);
//
// The window keeps itself alive until it unloads; a caller that keeps the
// pointer may still read it, and its calls do nothing once the window is gone.
#include <cstdint>
#include <memory>

#include "platform/pixels/DeviceContext.h"
#include "platform/forms/FormHandle.h"
#include "platform/pixels/Rect.h"

namespace dw {

namespace platform {
class Desktop;
class Form;
class TimerControl;
}  // namespace platform

class FadeOutWindow : public std::enable_shared_from_this<FadeOutWindow> {
 public:
  // No colour key: every pixel of the copy fades.
  static constexpr uint32_t kNoColourKey = 0xFFFFFFFFu;
  static constexpr int kStepMs = 25;

  // A new fade window on the program's display, its form made (hidden) and
  // the defaults set. Without a platform runtime it has no form and its
  // fade does nothing.
  static std::shared_ptr<FadeOutWindow> New();
  // The same on a given desktop.
  static std::shared_ptr<FadeOutWindow> New(platform::Desktop& desktop);
  ~FadeOutWindow();
  FadeOutWindow(const FadeOutWindow&) = delete;
  FadeOutWindow& operator=(const FadeOutWindow&) = delete;

  // The colour key of the copy (a colour value, 0x00BBGGRR, or a system
  // colour); kNoColourKey for none. Defaults to the button-face colour.
  uint32_t TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(uint32_t colour) { transparentColor_ = colour; }
  // Kept and read back; the fade does not depend on it.
  bool ForceFade() const { return forceFade_; }
  void SetForceFade(bool on) { forceFade_ = on; }
  // Opacity taken away per step (of 255); writing 0 changes nothing.
  uint8_t FadeStepSize() const { return fadeStepSize_; }
  void SetFadeStepSize(uint8_t step);

  // Shows a copy of the lWidth x lHeight rectangle at (lSrcLeft, lSrcTop) of
  // the display as composed (layered forms such as the dimmer included), or
  // of the drawing target lhDCSrc when given, at (lLeft, lTop) of the
  // display, and starts the fade.
  void FadeRect(int32_t lSrcLeft, int32_t lSrcTop, int32_t lLeft, int32_t lTop, int32_t lWidth, int32_t lHeight,
                platform::Hdc lhDCSrc = 0);

  // The window while it is loaded; nullptr once it has unloaded itself.
  platform::Form* Window() const;
  // Its opacity now.
  uint8_t FadeAlpha() const { return fadeAlpha_; }

 private:
  FadeOutWindow() = default;
  void Load(platform::Desktop& desktop);
  // Places the window over what of the rectangle lies on the display and
  // gives it the source's pixels there; an empty window when there are none.
  void TakeCopy(platform::Form& form, int32_t srcLeft, int32_t srcTop, const platform::Rect& place,
                platform::Hdc source);
  void TimerStep();

  platform::Desktop* desktop_ = nullptr;
  platform::FormHandle handle_;
  platform::TimerControl* m_tmr = nullptr;
  uint32_t transparentColor_ = 0;
  bool forceFade_ = false;
  uint8_t fadeStepSize_ = 25;
  uint8_t fadeAlpha_ = 0;
};

}  // namespace dw
