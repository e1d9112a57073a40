#include "draw/DimmerWindow.h"

#include <algorithm>
#include <chrono>

#include "platform/forms/Desktop.h"
#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/Runtime.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {

namespace {

// The window's texts were laid out in twips, 15 to a pixel; these are the
// twips of the design, turned into pixels where they are placed.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kGapTwips = 250;           // between title, subject and message
constexpr double kSubjectHeightTwips = 300;
constexpr double kNoticeHeightTwips = 195;

constexpr uint32_t kDimmerBlack = 0x000000;
constexpr uint32_t kDimmerWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0x00FFFF;  // 0x00BBGGRR
constexpr uint32_t kRed = 0x0000FF;
// 90 percent of full opacity.
constexpr int kErrorOpacity = 90 * 255 / 100;

const platform::FontSpec kTextFont{.name = "MS Sans Serif", .size = 12, .bold = true};
const platform::FontSpec kNoticeFont{.name = "MS Sans Serif", .size = 8.25, .bold = true};

int Pixels(double twips) { return num::ToInt32(twips / kTwipsPerPixel).value_or(0); }

// The height of a label that sizes itself to its text: its lines, one line
// at least (an empty caption keeps the place of one).
int TextHeight(const std::string& text, const platform::FontSpec& spec) {
  const auto font = platform::FontCache::Get(spec);
  const int line = font ? font->LineHeight() : static_cast<int>(spec.size * 96 / 72 * 1.2);
  if (!font || text.empty()) return line;
  return std::max(line, platform::MeasureText(*font, text).height);
}

platform::Label& AddLabel(platform::Form& form, const char* name, uint32_t colour, const platform::FontSpec& font) {
  platform::Label& label = form.Add<platform::Label>(name);
  label.SetForeColour(colour);
  label.SetTransparentBack(true);
  label.SetAlign(platform::Alignment::Center);
  label.SetFont(font);
  label.SetVisible(false);
  return label;
}

}  // namespace

DimmerWindow::DimmerWindow() : self_(std::make_shared<DimmerWindow*>(this)) {}

// The form belongs to the desktop, which may already be gone: it is left
// alone here, and its handlers find self_ gone.
DimmerWindow::~DimmerWindow() = default;

platform::Form* DimmerWindow::LoadedWindow() const {
  if (!desktop_ || !app().runtime || &app().runtime->GetDesktop() != desktop_) return nullptr;
  return desktop_->Get(handle_);
}

platform::Form* DimmerWindow::Window() {
  if (platform::Form* form = LoadedWindow()) return form;
  if (!app().runtime) return nullptr;
  Load(app().runtime->GetDesktop());
  return LoadedWindow();
}

void DimmerWindow::Load(platform::Desktop& desktop) {
  platform::Form& form = desktop.CreateForm("frmDimmer", "Dimmer");
  desktop_ = &desktop;
  handle_ = form.Handle();
  ErrorShowing = false;
  DimmerWasVisible = false;
  form.SetBackColour(kDimmerBlack);
  form.Cls();

  // A press anywhere on the error screen closes it.
  const std::weak_ptr<DimmerWindow*> self = self_;
  const auto pressed = [self](int, int, float, float) {
    if (auto alive = self.lock()) (*alive)->Pressed();
  };
  const auto doublePressed = [self] {
    if (auto alive = self.lock()) (*alive)->Pressed();
  };
  const auto pressCloses = [&](auto& target) {
    target.OnMouseDown = pressed;
    target.OnDblClick = doublePressed;
  };
  pressCloses(form);

  // The focus sink: keys typed while an error shows land here, unseen.
  tbDummy_ = &form.Add<platform::TextBox>("tbDummy");
  tbDummy_->SetBounds(Pixels(-20), 0, Pixels(100), Pixels(275));
  tbDummy_->SetForeColour(kDimmerBlack);
  tbDummy_->SetBackColour(kDimmerBlack);
  tbDummy_->SetLocked(true);
  tbDummy_->SetVisible(false);
  pressCloses(*tbDummy_);

  // Hidden until an error shows: its visibility tells everyone an error is up.
  tbErrMsg_ = &form.Add<platform::TextBox>("tbErrMsg");
  tbErrMsg_->SetMultiLine(true);
  tbErrMsg_->SetAlign(platform::Alignment::Center);
  tbErrMsg_->SetForeColour(kDimmerWhite);
  tbErrMsg_->SetBackColour(kDimmerBlack);
  tbErrMsg_->SetFont(kTextFont);
  tbErrMsg_->SetLocked(true);
  tbErrMsg_->SetText("Text");
  tbErrMsg_->SetVisible(false);
  pressCloses(*tbErrMsg_);

  titleLabel_ = &AddLabel(form, "lblTitle", kYellow, kTextFont);
  errReasonLabel_ = &AddLabel(form, "lblErrReason", kYellow, kTextFont);
  errReasonLabel_->SetBounds(0, 0, 0, Pixels(kSubjectHeightTwips));
  clickNoticeLabel1_ = &AddLabel(form, "lblClickNotice1", kRed, kNoticeFont);
  clickNoticeLabel2_ = &AddLabel(form, "lblClickNotice2", kRed, kNoticeFont);
  for (platform::Label* notice : {clickNoticeLabel1_, clickNoticeLabel2_}) {
    notice->SetCaption("Click Screen to Continue");
    notice->SetBounds(0, 0, 0, Pixels(kNoticeHeightTwips));
  }
  for (platform::Label* label : {titleLabel_, errReasonLabel_, clickNoticeLabel1_, clickNoticeLabel2_}) pressCloses(*label);
}

void DimmerWindow::Unload() {
  if (LoadedWindow()) desktop_->Unload(handle_);
  desktop_ = nullptr;
  handle_ = {};
  tbDummy_ = tbErrMsg_ = nullptr;
  titleLabel_ = errReasonLabel_ = clickNoticeLabel1_ = clickNoticeLabel2_ = nullptr;
  ErrorShowing = false;
  DimmerWasVisible = false;
}

void DimmerWindow::Watch(const std::string& call) const {
  if (OnWindowCall) OnWindowCall(call);
}

void DimmerWindow::Move(int left, int top, int width, int height) {
  Watch("Move " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) + " " +
        std::to_string(height));
  if (platform::Form* form = Window()) form->SetBounds(left, top, width, height);
}

void DimmerWindow::SetOpacity(int alpha) {
  Watch("SetOpacity " + std::to_string(alpha));
  if (platform::Form* form = Window()) form->SetOpacity(alpha);
}

void DimmerWindow::SetClickThrough(bool on) {
  Watch(on ? "SetClickThrough 1" : "SetClickThrough 0");
  if (platform::Form* form = Window()) form->SetClickThrough(on);
}

void DimmerWindow::SetTopMost() {
  Watch("SetTopMost");
  if (platform::Form* form = Window()) form->SetTopMost(true);
}

// The dimmer never takes the keys from the screen it dims.
void DimmerWindow::Show() {
  Watch("Show");
  if (platform::Form* form = Window()) form->Show(false);
}

void DimmerWindow::Hide() {
  Watch("Hide");
  if (platform::Form* form = LoadedWindow()) form->Hide();
}

bool DimmerWindow::ErrorShown() const { return LoadedWindow() && tbErrMsg_->Visible(); }

void DimmerWindow::SetDimmer(int16_t DimLevel) {
  if (ErrorShowing) return;
  platform::Form* form = Window();
  if (!form) return;
  if (DimLevel >= 100) {
    form->SetOpacity(255);
    form->SetClickThrough(false);
    return;
  }
  int percent = DimLevel;
  if (percent < 0) {
    // A stored level may be anything; below 0 it is no opacity at all.
    WriteDebugLog("frmDimmer: WARNING! dimmer level " + std::to_string(percent) + " counts as 0");
    percent = 0;
  }
  form->SetOpacity(percent * 255 / 100);
  form->SetClickThrough(true);
}

void DimmerWindow::ErrorScr(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                         int16_t iTimeOut) {
  if (OnErrorScr) OnErrorScr(ErrorScrCall{sTitle, sSubject, sMessage, iTimeOut});
  // The error screen is the last word on a failure: when it cannot be shown
  // itself (no drawing memory left for its window), that is logged and the
  // caller goes on as after any error screen.
  Step("ErrorScr", [&] { ShowErrorScreen(sTitle, sSubject, sMessage, iTimeOut); }, true);
}

void DimmerWindow::ShowErrorScreen(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                                int16_t iTimeOut) {
  const auto& screens = app().screen.Screens;
  if (screens.empty() || !screens[0].Get()) return;
  platform::Form* form = Window();
  if (!form) return;

  // A second error over the first keeps the first one's record, so closing
  // goes back to what was there before any error.
  if (!ErrorShowing) {
    DimmerWasVisible = form->Visible();
    keysBefore_ = desktop_->Active();
  }
  ErrorShowing = true;
  ++errorScreensShown_;
  const platform::Rect menu = screens[0]->Window().Bounds();
  form->SetBounds(menu.x, menu.y, menu.w, menu.h);
  titleLabel_->SetCaption(sTitle);
  errReasonLabel_->SetCaption(sSubject);
  tbErrMsg_->SetText(sMessage);
  PlaceTexts(menu.w, menu.h, iTimeOut);

  tbDummy_->SetVisible(true);
  form->SetTopMost(true);
  form->SetOpacity(kErrorOpacity);
  form->SetClickThrough(false);
  form->Show(false);
  form->Refresh();
  app().runtime->GetPresenter().PresentNow();
  tbDummy_->SetFocus();

  if (iTimeOut > 0) {
    WaitPumping(iTimeOut);
    CloseErrorScr();
  }
}

void DimmerWindow::PlaceTexts(int width, int height, int16_t iTimeOut) {
  const double W = width * kTwipsPerPixel, H = height * kTwipsPerPixel;

  // The title sizes itself to its text, within the window.
  const double titleTop = H / 2.5;
  const int titleHeight = std::clamp(TextHeight(titleLabel_->Caption(), kTextFont), 0, std::max(height, 0));
  titleLabel_->SetBounds(0, Pixels(titleTop), width, titleHeight);
  titleLabel_->SetVisible(true);

  const double subjectTop = titleTop + titleHeight * kTwipsPerPixel + kGapTwips;
  errReasonLabel_->SetBounds(0, Pixels(subjectTop), width, Pixels(kSubjectHeightTwips));
  errReasonLabel_->SetVisible(true);

  const double messageTop = subjectTop + kSubjectHeightTwips + kGapTwips;
  const double messageHeight = H - messageTop - 1.5 * kNoticeHeightTwips;
  tbErrMsg_->SetBounds(Pixels(W / 8), Pixels(messageTop), Pixels(0.75 * W), Pixels(messageHeight));
  tbErrMsg_->SetVisible(true);

  const bool notices = iTimeOut < 0;
  clickNoticeLabel1_->SetBounds(0, Pixels(kNoticeHeightTwips / 2), width, Pixels(kNoticeHeightTwips));
  clickNoticeLabel2_->SetBounds(0, Pixels(H - 1.5 * kNoticeHeightTwips), width, Pixels(kNoticeHeightTwips));
  clickNoticeLabel1_->SetVisible(notices);
  clickNoticeLabel2_->SetVisible(notices);
}

void DimmerWindow::WaitPumping(int seconds) {
  platform::EventLoop& loop = app().runtime->Loop();
  const auto start = loop.Now();
  const auto total = std::chrono::seconds(seconds);
  // A program asked to end does not sit out the rest of the time-out.
  while (loop.Now() - start < total && !loop.QuitRequested()) {
    loop.Sleep(std::chrono::milliseconds(10));
    loop.DoEvents();
  }
}

void DimmerWindow::Pressed() {
  if (!ErrorShowing) return;
  // The press is the error screen's: the stroke it may go on to draw over
  // the screens is no gesture.
  app().draw.PressUsedUp = true;
  CloseErrorScr();
}

void DimmerWindow::CloseErrorScr() {
  // Closed already (by a press during a timed wait): nothing more to do.
  if (!ErrorShowing) return;
  ErrorShowing = false;
  platform::Form* form = LoadedWindow();
  if (!form) return;
  const bool hadKeys = desktop_->Active() == handle_;
  if (!DimmerWasVisible) form->Hide();
  for (platform::Control* control : std::initializer_list<platform::Control*>{
           titleLabel_, errReasonLabel_, tbErrMsg_, clickNoticeLabel1_, clickNoticeLabel2_, tbDummy_})
    control->SetVisible(false);
  if (DimmerWasVisible) SetDimmer(app().skin.dimmerlevel);
  // The keys go back to where they were before the error screen took them.
  if (platform::Form* before = desktop_->Get(keysBefore_); hadKeys && before && before->Visible()) before->SetFocus();
}

}  // namespace dw
