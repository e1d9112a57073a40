#include "draw/FadeOutWindow.h"

#include <optional>

#include "platform/pixels/Blit.h"
#include "platform/forms/Compositor.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "platform/forms/SystemColours.h"
#include "platform/forms/TimerControl.h"
#include "shell/App.h"

namespace dw {

std::shared_ptr<FadeOutWindow> FadeOutWindow::New() {
  if (!app().runtime) return std::shared_ptr<FadeOutWindow>(new FadeOutWindow());
  return New(app().runtime->GetDesktop());
}

std::shared_ptr<FadeOutWindow> FadeOutWindow::New(platform::Desktop& desktop) {
  std::shared_ptr<FadeOutWindow> fade(new FadeOutWindow());
  fade->transparentColor_ = platform::SystemColourValue(platform::kButtonFaceColour);
  fade->Load(desktop);
  return fade;
}

// The form may be gone with its desktop by now: nothing is touched here.
FadeOutWindow::~FadeOutWindow() = default;

void FadeOutWindow::Load(platform::Desktop& desktop) {
  platform::Form& form = desktop.CreateForm("frmFadeRect");
  desktop_ = &desktop;
  handle_ = form.Handle();
  form.SetTopMost(true);
  form.SetClickThrough(true);
  // The timer holds the fade: the fade lives as long as its window.
  m_tmr = &form.Add<platform::TimerControl>("m_tmr");
  m_tmr->SetInterval(0);
  m_tmr->SetOnTimer([self = shared_from_this()] { self->TimerStep(); });
}

platform::Form* FadeOutWindow::Window() const { return desktop_ ? desktop_->Get(handle_) : nullptr; }

void FadeOutWindow::SetFadeStepSize(uint8_t step) {
  if (step != 0) fadeStepSize_ = step;
}

void FadeOutWindow::FadeRect(int32_t lSrcLeft, int32_t lSrcTop, int32_t lLeft, int32_t lTop, int32_t lWidth,
                           int32_t lHeight, platform::Hdc lhDCSrc) {
  platform::Form* form = Window();
  if (!form) return;
  const platform::Rect place = platform::Rect::Make(lLeft, lTop, lWidth, lHeight);
  // The copy is taken before the window shows, so it is not in it.
  TakeCopy(*form, lSrcLeft, lSrcTop, place, lhDCSrc);
  fadeAlpha_ = 255;
  form->SetOpacity(fadeAlpha_);
  // A colour that names nothing keys nothing, as no key does.
  std::optional<uint32_t> key;
  if (transparentColor_ != kNoColourKey) key = platform::TranslateColor(transparentColor_);
  key ? form->SetColourKey(*key) : form->ClearColourKey();
  form->SetTopMost(true);
  form->Show(false);
  m_tmr->SetInterval(kStepMs);
}

void FadeOutWindow::TakeCopy(platform::Form& form, int32_t srcLeft, int32_t srcTop, const platform::Rect& place,
                           platform::Hdc source) {
  // Only what lies on the display is ever seen, so only that is copied: a
  // huge rectangle costs no more than the display.
  const platform::Rect shown = place.Intersect(platform::Rect{0, 0, desktop_->Width(), desktop_->Height()});
  if (shown.Empty()) {
    form.SetBounds(place.x, place.y, 0, 0);
    return;
  }
  const platform::Rect from = platform::Rect{srcLeft, srcTop, shown.w, shown.h}.Offset(shown.x - place.x,
                                                                                      shown.y - place.y);
  if (source == 0) {
    form.SetBounds(shown.x, shown.y, shown.w, shown.h);
    form.Picture() = platform::Compositor::Capture(*desktop_, from, true);
  } else if (const platform::Surface* pixels = platform::DeviceContext::SurfaceOf(source)) {
    form.SetBounds(shown.x, shown.y, shown.w, shown.h);
    form.Picture().Fill(0xFF000000u);
    platform::Copy(form.Picture(), 0, 0, *pixels, from);
  } else {
    // A target that is gone: the window stays empty and still fades out.
    form.SetBounds(place.x, place.y, 0, 0);
  }
  form.Refresh();
}

void FadeOutWindow::TimerStep() {
  platform::Form* form = Window();
  if (!form) return;
  if (fadeAlpha_ < fadeStepSize_) {
    m_tmr->SetInterval(0);
    desktop_->Unload(handle_);
    return;
  }
  fadeAlpha_ = static_cast<uint8_t>(fadeAlpha_ - fadeStepSize_);
  form->SetOpacity(fadeAlpha_);
}

}  // namespace dw
