/*
 * Puts a short text over the video and takes it down again on a timer tick or a touch. Show builds
 * the window on first use, then sets text and place and restarts the countdown; HideTick and
 * Touched both end by unloading it. The window is kept as a handle and looked up at each use, so
 * calls such as RestartTimer or SetTopMost do nothing while no window is up. Idle time is counted
 * by the video form or the DVD backdrop, and the current screen's tag decides which of the two
 * counts the caption resets.
 */
#include "playback/video/OnScreenCaption.h"

#include <string_view>

#include "platform/Runtime.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TimerControl.h"
#include "platform/text/FontSpec.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/MouseCursor.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"
#include "playback/video/VideoWindows.h"

namespace dw {
namespace {

constexpr std::string_view kCaptionStep = "frmOSD";
constexpr std::string_view kCaptionVideoScreen = "video_player.skin";

// The window was laid out in twips, 15 to a pixel.
constexpr int kCaptionTwipsPerPixel = 15;
constexpr int kCaptionWidth = 3435 / kCaptionTwipsPerPixel;   // 229
constexpr int kCaptionHeight = 1305 / kCaptionTwipsPerPixel;  // 87
constexpr int kTextLeft = 0;
constexpr int kTextTop = 240 / kCaptionTwipsPerPixel;       // 16
constexpr int kTextWidth = 3375 / kCaptionTwipsPerPixel;    // 225
constexpr int kTextHeight = 915 / kCaptionTwipsPerPixel;    // 61
constexpr uint32_t kCaptionBlack = 0x000000;
constexpr uint32_t kCaptionGreen = 0x00FF00;  // 0x00BBGGRR
const platform::FontSpec kCaptionFont{.name = "Arial", .size = 36, .bold = true};

// A show or hide of the pointer gives up after this many requests.
constexpr int kCaptionPointerRequests = 64;

// Does nothing without a runtime. A count that does not follow is only logged, and the callers
// carry on with their remaining steps.
void StepCaptionPointer(bool show) {
  if (!app().runtime) return;
  if (!StepMouseCursor(show, kCaptionPointerRequests))
    WriteDebugLog(std::string("WARNING! frmOSD: the pointer's show count did not follow ") +
                  std::to_string(kCaptionPointerRequests) + " requests");
}

bool CaptionOverVideoScreen() { return app().screen.CurScreen == kCaptionVideoScreen; }

// Input on the caption counts as input on the screen beneath it.
void ResetCaptionOwnerIdle(const BackdropLink& backdrop) {
  // The tag is read at each call, so the reset goes to the owner of the screen that is current
  // now, not the one current when the caption was loaded.
  if (CaptionOverVideoScreen()) {
    app().screen.frmMP.SC = 0;
  } else if (backdrop.ResetIdle) {
    backdrop.ResetIdle();
  }
}

}  // namespace

platform::Form* OnScreenCaption::Window() const { return VideoWindowOf(handle_); }

bool OnScreenCaption::Loaded() const { return Window() != nullptr; }

bool OnScreenCaption::Visible() const { return VideoWindowVisible(handle_); }

// The label is looked up by the name Load gives it; the two strings must stay equal, or texts are
// no longer set and Caption() returns "".
platform::Label* OnScreenCaption::Text() const {
  platform::Form* form = Window();
  return form ? form->FindAs<platform::Label>("lblOSD") : nullptr;
}

std::string OnScreenCaption::Caption() const {
  const platform::Label* text = Text();
  return text ? text->Caption() : std::string();
}

void OnScreenCaption::Load() {
  // Needs a runtime, which Show has tested. The handle is stored right after creation because
  // Window() and all methods built on it find the form through it.
  platform::Form& form = app().runtime->GetDesktop().CreateForm("frmOSD");
  handle_ = form.Handle();
  form.SetBackColour(kCaptionBlack);
  // Sizing the new window gives it its whole picture in the back colour.
  form.SetBounds(0, 0, kCaptionWidth, kCaptionHeight);
  // The handlers find the window through the App, which a restart replaces.
  form.OnMouseDown = [](int, int, float, float) { app().player.frmOSD.Touched(); };
  form.OnKeyDown = [](int& key, int shift) { app().player.frmOSD.Form_KeyDown(key, shift); };

  platform::Label& text = form.Add<platform::Label>("lblOSD");
  text.SetBounds(kTextLeft, kTextTop, kTextWidth, kTextHeight);
  text.SetAlign(platform::Alignment::Center);
  text.SetTransparentBack(true);
  text.SetForeColour(kCaptionGreen);
  text.SetFont(kCaptionFont);
  text.OnClick = [] { app().player.frmOSD.Touched(); };

  platform::TimerControl& timer = form.Add<platform::TimerControl>("TimerHide");
  timer.SetInterval(kHideMs);
  timer.SetOnTimer([] { app().player.frmOSD.HideTick(); });
  timer.SetEnabled(true);
}

void OnScreenCaption::Show(const std::string& caption, int x, int y) {
  if (!app().runtime) return;
  if (!Loaded()) Load();
  platform::Form* form = Window();
  // Looked up again after Load rather than assumed, so a window that cannot be found ends the call
  // here.
  if (!form) return;
  if (platform::Label* text = Text()) text->SetCaption(caption);
  form->Move(x, y);
  // The keys stay with the screen or the video form that had them.
  form->Show(false);
  form->SetTopMost(true);
  RestartTimer();
}

void OnScreenCaption::RestartTimer() {
  platform::Form* form = Window();
  if (!form) return;
  if (auto* timer = form->FindAs<platform::TimerControl>("TimerHide")) {
    // Off and on again, so that the full kHideMs count from now: a text replaced after 2 s stays 3
    // s more, not 1 s.
    timer->SetEnabled(false);
    timer->SetEnabled(true);
  }
}

void OnScreenCaption::SetTopMost(bool on) {
  if (platform::Form* form = Window()) form->SetTopMost(on);
}

void OnScreenCaption::Unload() {
  if (Loaded()) app().runtime->GetDesktop().Unload(handle_);
  // Cleared even when no window was found, so a stale handle is not kept.
  handle_ = {};
}

// The zoom captions leave the pointer as it is; only "Controls", shown
// while the controls are hidden, hides it again (also with hidemouse).
void OnScreenCaption::HideTick() {
  // The text must be read before Unload, since Caption() returns "" once the window is gone and
  // the pointer would then stay shown.
  if (Caption() == kControlsCaption) StepCaptionPointer(false);
  Unload();
}

void OnScreenCaption::Touched() {
  if (!app().shell.hidemouse) StepCaptionPointer(true);
  if (SkinForm* screen = CurrentScreen()) {
    screen->Window().Show();
    Step(kCaptionStep, [&] { screen->ShowForm(nullptr, true); });
    screen->Window().SetTopMost(true);
  }
  // With the backdrop's full-screen flag set, a touch ends idle hiding. The backdrop's timer then
  // hides the screen by the pointer's position instead, until something turns videoautohide on
  // again.
  if (Backdrop.FullScreen && Backdrop.FullScreen()) app().shell.videoautohide = false;
  ResetCaptionOwnerIdle(Backdrop);
  if (!CaptionOverVideoScreen()) {
    // Looked up afresh, because the steps above may have changed which screen is current.
    // UpdateScreen is a hook and may be empty.
    SkinForm* screen = CurrentScreen();
    if (screen && app().screen.Hooks.UpdateScreen) Step(kCaptionStep, [&] { app().screen.Hooks.UpdateScreen(*screen); });
  }
  Unload();
  // Runs after the caption is gone; SetHandles reads the player's status and times for the video
  // screen.
  if (CaptionOverVideoScreen()) Step(kCaptionStep, [] { app().screen.frmMP.SetHandles(); });
}

void OnScreenCaption::Form_KeyDown(int& KeyCode, int Shift) {
  // A key restarts the idle count but leaves the caption and its countdown alone. KeyCode is
  // passed on by reference, so a change made by the screen reaches the caller.
  ResetCaptionOwnerIdle(Backdrop);
  if (SkinForm* screen = CurrentScreen()) Step(kCaptionStep, [&] { screen->Form_KeyDown(KeyCode, Shift); });
}

}  // namespace dw
