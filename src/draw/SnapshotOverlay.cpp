#include "draw/SnapshotOverlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

#include "draw/GesturePointer.h"
#include "draw/GestureTable.h"
#include "draw/NoGestureZone.h"
#include "draw/WipeEffect.h"
#include "draw/FadeOutWindow.h"
#include "platform/pixels/Blit.h"
#include "platform/forms/Compositor.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/pixels/Region.h"
#include "platform/Runtime.h"
#include "platform/loop/Timer.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

using Seconds = std::chrono::duration<double>;

// A transition time that gives no speed (0, negative, not a number) runs as
// the shortest one a skin may set.
constexpr double kDefaultSeconds = 0.2;
// A frame waits for the next step to fall due, but never longer than this,
// so timers and input keep running at their pace.
constexpr std::chrono::milliseconds kMaxFrameWait{10};
// No wipe covers more than this many units; a speed that would jump further
// in one frame simply ends the wipe.
constexpr double kMaxUnits = 1e9;

SkinForm* MainMenu() {
  const auto& screens = app().screen.Screens;
  return screens.empty() ? nullptr : screens[0].Get();
}

// Every 5 ms while gestures are on.
constexpr int kTimerDrawMs = 5;

// The first screen of the screen list that is shown, else nullptr.
const SkinForm* FirstVisibleScreen() {
  for (const ScreenHandle& s : app().screen.Screens)
    if (const SkinForm* screen = s.Get(); screen && screen->Window().Visible()) return screen;
  return nullptr;
}

std::function<int16_t()> SeededEffectChooser() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return static_cast<int16_t>(std::uniform_int_distribution<int>(0, 9)(*engine)); };
}

// Whole units covered after `elapsed` at `unitsPerSecond`, halves to even.
int64_t UnitsAfter(Seconds elapsed, double unitsPerSecond) {
  const double units = std::min(elapsed.count() * unitsPerSecond, kMaxUnits);
  return static_cast<int64_t>(num::RoundHalfEven(units).value_or(kMaxUnits));
}

}  // namespace

SnapshotOverlay::SnapshotOverlay() : RandomEffect(SeededEffectChooser()) {}

// The form belongs to the desktop, which may already be gone: it is left alone.
SnapshotOverlay::~SnapshotOverlay() = default;

bool SnapshotOverlay::Visible() const {
  const platform::Form* form = LoadedWindow();
  return form && form->Visible();
}

platform::Form* SnapshotOverlay::LoadedWindow() const {
  if (!desktop_ || !app().runtime || &app().runtime->GetDesktop() != desktop_) return nullptr;
  return desktop_->Get(handle_);
}

platform::Form* SnapshotOverlay::Window() {
  if (platform::Form* form = LoadedWindow()) return form;
  if (!app().runtime) return nullptr;
  Form_Load(app().runtime->GetDesktop());
  return LoadedWindow();
}

void SnapshotOverlay::Form_Load(platform::Desktop& desktop) {
  platform::Form& form = desktop.CreateForm("frmDraw");
  desktop_ = &desktop;
  handle_ = form.Handle();
  surfaceDc_ = std::make_unique<platform::DeviceContext>(form.Picture());
  form.SetBackColour(0);
  // The skin folder in use brings its own brush (a skin switch loads the window anew).
  brush_.Load(app().shell.skinpath);
  PlaceOverMainMenu(form);
}

void SnapshotOverlay::Unload() {
  if (TimerDraw) TimerDraw->SetEnabled(false);
  surfaceDc_.reset();
  if (LoadedWindow()) desktop_->Unload(handle_);
  desktop_ = nullptr;
  handle_ = {};
}

void SnapshotOverlay::Hide() {
  if (platform::Form* form = LoadedWindow()) form->Hide();
}

void SnapshotOverlay::PlaceOverMainMenu(platform::Form& overlay) {
  if (const SkinForm* menu = MainMenu()) {
    const platform::Rect r = menu->Window().Bounds();
    overlay.SetBounds(r.x, r.y, r.w, r.h);
  }
}

void SnapshotOverlay::CopyCat() {
  platform::Form* overlay = Window();
  if (!overlay || overlay->Visible()) return;
  const SkinForm* menu = MainMenu();
  if (!menu) return;
  // The main menu may have been rebuilt at another size since the overlay
  // was made (a skin switch): the still always covers it exactly.
  PlaceOverMainMenu(*overlay);
  TakeStill(*overlay, *menu);
  overlay->SetTopMost(true);
  overlay->Show(false);
  if (app().skin.dimmerlevel > 0) app().draw.Dimmer.SetTopMost();
}

void SnapshotOverlay::TakeStill(platform::Form& overlay, const SkinForm& menu) {
  const platform::Rect area = platform::Rect::Make(menu.PosX, menu.PosY, menu.W, menu.H);
  platform::Surface& still = overlay.Picture();
  still.Fill(0xFF000000u);
  // With the dimmer on, the display would show the still darkened.
  const SkinForm* source = app().skin.dimmerlevel > 0 ? FirstVisibleScreen() : nullptr;
  if (source) {
    // The screen's own picture, undimmed and without the menus over it: the
    // area's display pixels are read where they lie in that window.
    const platform::Form& window = source->Window();
    const platform::Rect inWindow = area.Offset(-window.Left(), -window.Top());
    const platform::Rect shown = inWindow.Intersect(platform::Rect{0, 0, window.Width(), window.Height()});
    if (!shown.Empty())
      platform::Copy(still, shown.x - inWindow.x, shown.y - inWindow.y, window.ImageArea(shown),
                     platform::Rect{0, 0, shown.w, shown.h});
    overlay.Refresh();
  } else {
    CopyDisplay(overlay, area, true);
  }
}

void SnapshotOverlay::CopyDisplay(platform::Form& overlay, const platform::Rect& area, bool withLayered) {
  const platform::Surface display = platform::Compositor::Capture(overlay.GetDesktop(), area, withLayered);
  platform::Copy(overlay.Picture(), 0, 0, display, display.Bounds());
  overlay.Refresh();
}

void SnapshotOverlay::HideEx(platform::Form& TF, int16_t Effect, double TS) {
  platform::Desktop& desktop = TF.GetDesktop();
  const platform::FormHandle tf = TF.Handle();
  if (Effect == 10) Step("HideEx", [&] { Effect = RandomEffect ? RandomEffect() : 0; });
  if (const auto wipe = WipeEffect::For(Effect)) {
    Wipe(desktop, tf, *wipe, TS);
  } else {
    if (Effect == 0) Step("HideEx", [&] { Fade(desktop); });
    if (platform::Form* form = desktop.Get(tf)) form->Hide();
  }
  desktop.Loop().DoEvents();
}

void SnapshotOverlay::Fade(platform::Desktop& desktop) {
  const SkinForm* menu = MainMenu();
  if (!menu) return;
  FadeWindow = FadeOutWindow::New(desktop);
  FadeWindow->FadeRect(menu->PosX, menu->PosY, menu->PosX, menu->PosY, menu->W, menu->H);
}

// The position follows the time since the wipe began, so its length depends
// on the transition time alone; each frame moves it at least one unit, so
// the wipe ends however fast or slow the frames are.
void SnapshotOverlay::Wipe(platform::Desktop& desktop, platform::FormHandle tf, const WipeEffect& wipe, double TS) {
  platform::EventLoop& loop = desktop.Loop();
  if (!(TS > 0) || !std::isfinite(TS)) TS = kDefaultSeconds;
  const double unitsPerSecond = wipe.Speed() / TS;
  platform::Form* form = desktop.Get(tf);
  if (!form) return;
  const int startTop = form->Top();
  const int64_t start = wipe.Start(form->Width(), form->Height());
  const platform::SteadyTime began = loop.Now();
  const auto moveTo = [&](int64_t pos) {
    if (platform::Form* f = desktop.Get(tf))
      f->Move(f->Left(), platform::ClampToInt(startTop + wipe.TopShift(pos, f->Height())));
  };

  for (int64_t pos = start;;) {
    // A window hidden or unloaded meanwhile has nothing left to show.
    form = desktop.Get(tf);
    if (!form || !form->Visible()) break;
    const int sw = form->Width(), sh = form->Height();
    if (!wipe.Runs(pos, sw, sh)) break;
    const platform::SteadyTime frameStart = loop.Now();
    form->SetClip(platform::Region::FromRects(sw, sh, {wipe.Visible(pos, sw, sh)}));
    if (wipe.Slides() && wipe.MovesBeforePump()) moveTo(pos);
    loop.DoEvents();
    if (wipe.Slides() && !wipe.MovesBeforePump()) moveTo(pos);

    // Wait, pumping, until the next unit falls due or the frame is long enough.
    const int64_t next = pos + wipe.Direction();
    const Seconds nextDue{std::min(static_cast<double>(std::llabs(next - start)) / unitsPerSecond, kMaxUnits)};
    const platform::SteadyTime until =
        std::min(began + std::chrono::duration_cast<std::chrono::nanoseconds>(nextDue), frameStart + kMaxFrameWait);
    while (loop.Now() < until && desktop.Get(tf)) {
      loop.Sleep(std::min<std::chrono::nanoseconds>(until - loop.Now(), std::chrono::milliseconds(1)));
      loop.DoEvents();
    }

    const int64_t reached = start + wipe.Direction() * UnitsAfter(loop.Now() - began, unitsPerSecond);
    pos = wipe.Direction() > 0 ? std::max(reached, next) : std::min(reached, next);
  }

  if (platform::Form* f = desktop.Get(tf)) {
    f->Hide();
    if (wipe.Slides()) f->Move(f->Left(), startTop);
    f->ClearClip();
  }
}

// ---- Gestures ----

void SnapshotOverlay::SetTimerDraw(bool on) {
  if (!app().runtime) return;
  platform::EventLoop& loop = app().runtime->Loop();
  if (!TimerDraw || timerLoop_ != &loop) {
    TimerDraw = std::make_unique<platform::Timer>(loop, kTimerDrawMs, false);
    TimerDraw->SetOnTimer([this] { DrawTick(); });
    timerLoop_ = &loop;
  }
  if (on) Window();
  resting_ = false;
  TimerDraw->SetEnabled(on);
}

bool SnapshotOverlay::TimerDrawOn() const { return TimerDraw && (TimerDraw->Enabled() || resting_); }

void SnapshotOverlay::WakeTimerDraw() {
  if (!resting_ || !TimerDraw) return;
  resting_ = false;
  TimerDraw->SetEnabled(true);
}

void SnapshotOverlay::DrawTick() {
  // With the pointer up and no stroke under way a tick changes nothing: the
  // timer rests until a press (WakeTimerDraw) instead of waking the program
  // 200 times a second.
  const auto rest = [this] {
    resting_ = true;
    TimerDraw->SetEnabled(false);
  };
  if (NoGestures(app().startup.Gestures)) return rest();
  if (app().screen.Services.shell.MainWindowState == 1) return rest();  // minimised
  const SkinForm* menu = MainMenu();
  if (!menu || !app().runtime) return rest();
  const GestureInput input = ReadGestureInput(app().runtime->Input(), *menu);
  tracker_.Tick(input, *this);
  if (!input.held && tracker_.Idle() && TimerDraw->Enabled()) rest();
}

bool SnapshotOverlay::InNoGestureZone(StrokePoint point) {
  const ScreenHandle screen = CurrentScreenHandle();
  return screen.Get() && dw::InNoGestureZone(*screen.Get(), point);
}

// The still of the main menu's area as the display shows it, layered
// windows included, with the overlay raised over everything.
void SnapshotOverlay::ShowOverlay() {
  platform::Form* overlay = Window();
  const SkinForm* menu = MainMenu();
  if (!overlay || !menu) return;
  PlaceOverMainMenu(*overlay);
  CopyDisplay(*overlay, platform::Rect::Make(menu->PosX, menu->PosY, menu->W, menu->H), app().startup.NTPlatform);
  overlay->SetTopMost(true);
  overlay->Show(false);
}

void SnapshotOverlay::Stamp(StrokePoint centre) {
  platform::Form* overlay = LoadedWindow();
  if (!overlay || !surfaceDc_) return;
  overlay->Refresh(brush_.Stamp(surfaceDc_->Handle(), centre));
}

// A command that fails ends there, with a log line: the tick goes on to
// reset the stroke, and the timer keeps running.
void SnapshotOverlay::Recognize(std::span<const StrokePoint> points) {
  Step("RecognizeGesture", [&] { RecognizeGesture(points); }, true);
}

}  // namespace dw
