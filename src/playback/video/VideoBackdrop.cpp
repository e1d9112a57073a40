/*
 * Watches the pointer behind an outside DVD program and switches between the skin screen and the
 * full picture. A 100 ms timer drives it: each tick may offer the "Controls" caption, and about
 * once a second it counts idle time or tests the pointer's position, then calls FullScreenStep
 * when the screen should go. SC ties the parts together: input sets it to 0, idling raises it, and
 * the caption is offered only while it is 0. InstallVideoBackdrop connects all this to the screen
 * changes, the commands and the caption, which reach the backdrop through hooks.
 */
#include "playback/video/VideoBackdrop.h"

#include <algorithm>
#include <cmath>

#include "command/words/ScreenChangeSteps.h"
#include "platform/Runtime.h"
#include "platform/forms/Form.h"
#include "platform/forms/TimerControl.h"
#include "playback/video/OnScreenCaption.h"
#include "playback/video/VideoWindows.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/MouseCursor.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kBackdropStep = "frmBack";
constexpr int kBackdropTimerMs = 100;
constexpr int kBackdropPointerSteps = 1000;

// The first entry of the screen list serves as the main menu, whose place and size the backdrop
// takes. Null while the list is empty, so each caller has a fallback or skips its step.
SkinForm* BackdropMainMenu() { return app().screen.Screens.empty() ? nullptr : app().screen.Screens.front().Get(); }

bool OnOutsideDvdScreen() {
  const std::string& tag = app().screen.CurScreen;
  return tag == "powerdvd_player.skin" || tag == "windvd_player.skin" || tag == "external_dvd.skin";
}

void BackdropPointer(bool show) {
  if (!StepMouseCursor(show, kBackdropPointerSteps))
    WriteDebugLog("WARNING! frmBack: the pointer's show count did not follow " +
                  std::to_string(kBackdropPointerSteps) + " requests");
}

}  // namespace

platform::Form* VideoBackdrop::Window() const { return VideoWindowOf(handle_); }

bool VideoBackdrop::Loaded() const { return Window() != nullptr; }

bool VideoBackdrop::Visible() const { return VideoWindowVisible(handle_); }

void VideoBackdrop::Show() {
  if (!app().runtime) return;
  if (!Loaded()) Form_Load();
  if (platform::Form* form = Window()) form->Show(false);
}

void VideoBackdrop::Hide() {
  if (platform::Form* form = Window()) form->Hide();
}

void VideoBackdrop::Unload() {
  if (!Window()) return;
  // The timer is stopped while its form still exists. timer_ is a plain pointer to a control of
  // that form, so it is cleared once the form is unloaded.
  if (timer_) timer_->SetEnabled(false);
  app().runtime->GetDesktop().Unload(handle_);
  handle_ = {};
  timer_ = nullptr;
}

void VideoBackdrop::Form_Load() {
  platform::Desktop& desktop = app().runtime->GetDesktop();
  platform::Form& form = desktop.CreateForm("frmBack");
  handle_ = form.Handle();
  isFullSC = false;
  SC = 0;
  // -1 means no second has been counted yet, so the first tick runs the once-a-second part at
  // once.
  lastTickMs_ = -1;
  form.SetBackColour(0);
  if (const SkinForm* menu = BackdropMainMenu()) {
    const platform::Rect place = menu->Window().Bounds();
    form.SetBounds(place.x, place.y, place.w, place.h);
  } else {
    form.SetBounds(0, 0, desktop.Width(), desktop.Height());
  }
  // Sizing the new window gave it its whole picture in the back colour.
  form.ZOrder(true);
  // The handlers find the backdrop through the App, which a restart replaces.
  form.OnKeyDown = [](int& key, int shift) { app().player.frmBack.Form_KeyDown(key, shift); };
  form.OnKeyPress = [](int& ascii) { app().player.frmBack.Form_KeyPress(ascii); };
  timer_ = &form.Add<platform::TimerControl>("TimerUpdate");
  timer_->SetInterval(kBackdropTimerMs);
  timer_->SetOnTimer([] { app().player.frmBack.TimerUpdate_Timer(); });
  timer_->SetEnabled(true);
}

void VideoBackdrop::ControlsHidden() {
  // One past the limit, so that the count is not 0 and the caption is not offered straight away:
  // with videohidetime 5, SC becomes 6. The sum is made in int and capped, since 32767 + 1 does
  // not fit an int16_t.
  SC = static_cast<int16_t>(std::min<int>(app().shell.videohidetime + 1, INT16_MAX));
  isFullSC = true;
}

void VideoBackdrop::TimerUpdate_Timer() {
  if (!app().runtime) return;
  platform::Runtime& runtime = *app().runtime;
  const int x = static_cast<int>(std::lround(runtime.CursorX()));
  const int y = static_cast<int>(std::lround(runtime.CursorY()));
  app().screen.CursorPos = CursorPoint{x, y};
  SkinForm* screen = CurrentScreen();
  const SkinForm* menu = BackdropMainMenu();
  // The pointer moved away from where the full-screen step parked it.
  if (screen && !screen->Window().Visible() && SC == 0 && (x > 0 || y > 0)) {
    // Tested on every tick, so the caption follows a movement quickly once SC is 0. While it is
    // up, a pointer away from (0, 0) keeps restarting its countdown.
    OnScreenCaption& osd = app().player.frmOSD;
    if (osd.Visible()) {
      osd.RestartTimer();
    } else {
      if (!app().shell.hidemouse) BackdropPointer(true);
      // Not over a program minimised to the task bar.
      if (app().com.HiddenScreens.empty())
        Step(kBackdropStep, [&] { osd.Show(OnScreenCaption::kControlsCaption, menu ? menu->PosX : 0, menu ? menu->PosY : 0); });
    }
  }
  const int64_t now = VideoClockMs();
  // The rest runs at most once in 1000 ms, which makes SC a count of seconds: after a run at 5000,
  // the tick at 5900 returns here and the one at 6000 goes on.
  if (lastTickMs_ >= 0 && now - lastTickMs_ < 1000) return;
  lastTickMs_ = now;
  const int16_t hideTime = app().shell.videohidetime;
  if (app().shell.videoautohide) {
    if (x == LastCursorX && y == LastCursorY) {
      if (SC < INT16_MAX) ++SC;
      if (SC >= hideTime) Step(kBackdropStep, [&] { FullScreenStep(); });
      // Holds the count just above the limit. With hideTime 5, SC reaches 5 and the screen goes;
      // the next idle seconds give 6, then 7 cut back to 6, and FullScreenStep is repeated each
      // time. A pointer movement sets SC to 0, and the next tick can offer the caption.
      if (SC > hideTime) SC = static_cast<int16_t>(std::min<int>(hideTime + 1, INT16_MAX));
    } else {
      SC = 0;
    }
    // The full-screen step parks the pointer: the next second compares with that.
    LastCursorX = static_cast<int>(std::lround(runtime.CursorX()));
    LastCursorY = static_cast<int>(std::lround(runtime.CursorY()));
    return;
  }
  const platform::Form* form = Window();
  if (!form || !screen) return;
  // Without idle hiding, the pointer's height decides. For a form 1080 high, a screen 200 high and
  // a menu at 0, the strip is 880: a pointer at y 500 hides the screen, one at y 900 leaves it. x
  // must be at least 1, so a pointer parked at (0, 0) does not set this off again.
  const int64_t strip = int64_t{form->Bounds().h} - screen->Window().Bounds().h + (menu ? menu->PosY : 0);
  if (y <= strip && x >= 1) Step(kBackdropStep, [&] { FullScreenStep(); });
}

// The DVD program over the whole area, the pointer parked and hidden (even
// with hidemouse: the picture is all there is to see). On a second monitor
// the DVD plays on while another screen is used: only the pointer shows.
void VideoBackdrop::FullScreenStep() {
  // Returns before anything is hidden or moved, so the screen in use on the other monitor stays
  // up.
  if (!OnOutsideDvdScreen() && app().shell.usedualmon && app().player.ExtDVDOn) {
    if (!app().shell.hidemouse) BackdropPointer(true);
    return;
  }
  if (SkinForm* screen = CurrentScreen()) screen->Window().Hide();
  if (const SkinForm* menu = BackdropMainMenu()) {
    int32_t x = menu->PosX, y = menu->PosY, w = menu->W, h = menu->H;
    const platform::Form* form = Window();
    // The DVD window is given the backdrop as its parent, or 0 when no backdrop is loaded.
    const uint64_t parent = form ? form->Handle().id : 0;
    Step(kBackdropStep, [&] { appwindows::EmbedAppWindow(app().shell.dvdname, x, y, w, h, parent); });
  }
  // At (0, 0) the timer's test for a moved pointer fails, so the caption waits for a real
  // movement.
  if (app().runtime) app().runtime->SetCursorPos(0, 0);
  BackdropPointer(false);
}

void VideoBackdrop::Form_KeyDown(int& KeyCode, int Shift) {
  // Reset even when there is no current screen to take the key.
  SC = 0;
  if (SkinForm* screen = CurrentScreen()) screen->Form_KeyDown(KeyCode, Shift);
}

// Typed commands are queued; unlike the video form, the pointer stays as it is.
void VideoBackdrop::Form_KeyPress(int& KeyAscii) {
  // Add returns "" until a closing quote arrives, then the whole command with its quotes: typing
  // "down" queues all six characters at the last one.
  std::string command = typed_.Add(KeyAscii);
  if (!command.empty()) app().command.CommandQueue.Add(std::move(command));
}

void InstallVideoBackdrop() {
  // Each hook looks the backdrop up through app() when it is called and keeps no pointer to it.
  // Until this has run, the caption finds FullScreen and ResetIdle empty and skips them.
  ScreenChangeHooks& change = app().player.ScreenChange;
  change.ShowBackdrop = [] { app().player.frmBack.Show(); };
  change.HideBackdrop = [] { app().player.frmBack.Hide(); };
  change.UnloadBackdrop = [] { app().player.frmBack.Unload(); };
  app().command.Hooks.UnloadVideoBackground = [] { app().player.frmBack.Unload(); };
  app().command.Controls.BackdropHidden = [] { app().player.frmBack.ControlsHidden(); };
  BackdropLink& link = app().player.frmOSD.Backdrop;
  link.FullScreen = [] { return app().player.frmBack.isFullSC; };
  link.ResetIdle = [] { app().player.frmBack.SC = 0; };
}

}  // namespace dw
