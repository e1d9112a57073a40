/*
 * Builds the loader window with its drawn picture and two labels, then reaches it through its
 * handle, so calls after an unload find no window and do nothing. Captions and the first showing
 * are presented at once instead of being left to the loop.
 */
#include "startup/LoaderForm.h"

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/Runtime.h"
#include "shell/App.h"

namespace dw {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Our own picture: a dark panel with a lighter inner field, an amber rule
// above the status line and the program's mark, three amber bars, at the left.
void DrawBuiltInPicture(platform::Surface& picture) {
  using platform::FillRect;
  picture.Fill(0xFF181C22);
  FillRect(picture, {2, 2, LoaderForm::kWidth - 4, LoaderForm::kHeight - 4}, 0xFF252B34);
  FillRect(picture, {4, 144, LoaderForm::kWidth - 8, 2}, 0xFFF0A020);
  // Each bar is 24 higher than the one before and starts 24 further up, so all end at 126: 96 +
  // 30, 72 + 54, 48 + 78.
  for (int i = 0; i < 3; ++i) FillRect(picture, {32 + i * 22, 96 - i * 24, 14, 30 + i * 24}, 0xFFF0A020);
  FillRect(picture, {120, 70, 260, 4}, 0xFF8D97A5);
  FillRect(picture, {120, 84, 180, 4}, 0xFF5A6370);
}

platform::Label& MakeLabel(platform::Form& form, const char* name, platform::Rect at, double size,
                           platform::Alignment align, int charset) {
  platform::Label& label = form.Add<platform::Label>(name);
  label.SetBounds(at.x, at.y, at.w, at.h);
  label.SetForeColour(kWhite);
  label.SetTransparentBack(true);
  label.SetAlign(align);
  label.SetFont(platform::FontSpec{.name = "Arial", .size = size, .bold = true, .charset = charset});
  return label;
}

}  // namespace

LoaderForm::LoaderForm(platform::Desktop& desktop) : desktop_(desktop) {
  platform::Form& form = desktop.CreateForm("frmLoader");
  handle_ = form.Handle();
  form.SetBounds(0, 0, kWidth, kHeight);
  DrawBuiltInPicture(form.Picture());
  versionLabel_ = &MakeLabel(form, "lblVer", {328, 4, 85, 17}, 9, platform::Alignment::Right, 161);
  statusLabel_ = &MakeLabel(form, "lblStatus", {4, 151, 409, 17}, 8.25, platform::Alignment::Center, 0);
  // Comes after SetBounds, because the place depends on the form's size.
  Centre();
}

LoaderForm::~LoaderForm() { Unload(); }

// Gives nullptr after an unload; check it before using the label pointers, which are not reset.
platform::Form* LoaderForm::Window() const { return desktop_.Get(handle_); }

void LoaderForm::SetStatus(const std::string& caption, bool repaint) {
  if (!Window()) return;
  statusLabel_->SetCaption(caption);
  // The hook gets the caption even when the window is hidden or no repaint is wanted.
  if (const auto& shown = app().startup.Hooks.StatusShown) shown(caption);
  if (repaint) RepaintStatus();
}

void LoaderForm::RepaintStatus() {
  const platform::Form* form = Window();
  if (form && form->Visible() && app().runtime) app().runtime->GetPresenter().PresentNow();
}

// Uses the form's current size, so call it again after a resize. On an 800 x 480 desktop the
// built-in 419 x 169 goes to 190, 155.
void LoaderForm::Centre() {
  if (platform::Form* form = Window())
    form->Move((desktop_.Width() - form->Width()) / 2, (desktop_.Height() - form->Height()) / 2);
}

void LoaderForm::Show() {
  platform::Form* form = Window();
  if (!form) return;
  form->SetTopMost(true);
  form->Show(false);
  if (app().runtime) app().runtime->GetPresenter().PresentNow();
}

void LoaderForm::Unload() {
  // The check lets the destructor call this after an earlier unload.
  if (Window()) desktop_.Unload(handle_);
}

}  // namespace dw
