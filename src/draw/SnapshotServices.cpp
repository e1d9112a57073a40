#include "draw/SnapshotServices.h"

#include "draw/SnapshotOverlay.h"
#include "platform/forms/Form.h"
#include "shell/App.h"

namespace dw {
namespace {

// The overlay in the gesture window's place; nullptr while another window
// stands there.
SnapshotOverlay* Overlay() { return dynamic_cast<SnapshotOverlay*>(app().draw.GestureWindow.get()); }

}  // namespace

void InstallSnapshotServices() {
  app().draw.GestureWindow = std::make_unique<SnapshotOverlay>();
  CommandHooks& hooks = app().command.Hooks;
  hooks.CopyCat = [] {
    if (SnapshotOverlay* overlay = Overlay()) overlay->CopyCat();
  };
  // The screen commands take the still away: the overlay is the window hidden.
  hooks.HideEx = [](int16_t effect, double seconds) {
    SnapshotOverlay* overlay = Overlay();
    platform::Form* window = overlay ? overlay->Window() : nullptr;
    if (window) overlay->HideEx(*window, effect, seconds);
  };
  // A screen change takes down a still the transition left standing.
  hooks.HideDrawWindow = HideSnapshot;
  app().shutdown.Hooks.UnloadGestureWindow = [] {
    if (SnapshotOverlay* overlay = Overlay()) overlay->Unload();
  };
  // A skin switch stops the tracker and later loads the window afresh, so
  // the new folder's trail brush takes effect.
  app().skin.Switch.StopGestureTracking = [] {
    if (SnapshotOverlay* overlay = Overlay()) overlay->SetTimerDraw(false);
  };
  app().skin.Switch.RestartGestureTracking = [] {
    if (SnapshotOverlay* overlay = Overlay()) {
      overlay->Unload();
      overlay->SetTimerDraw(true);
    }
  };
}

void LoadGestureWindow() {
  if (SnapshotOverlay* overlay = Overlay()) overlay->SetTimerDraw(true);
}

void WakeGestureTracker() {
  if (SnapshotOverlay* overlay = Overlay()) overlay->WakeTimerDraw();
}

void GesturesOn() {
  if (!app().shell.usegestures) return;
  if (SnapshotOverlay* overlay = Overlay()) overlay->SetTimerDraw(true);
}

void GesturesOff() {
  if (!app().shell.usegestures) return;
  SnapshotOverlay* overlay = Overlay();
  if (!overlay) return;
  overlay->SetTimerDraw(false);
  overlay->Hide();
  // No overlay is shown for a stroke any more, and no tick would clear the
  // flag: the screens take pointer moves again.
  app().draw.GestureShown = false;
}

void HideSnapshot() {
  if (SnapshotOverlay* overlay = Overlay()) overlay->Hide();
}

}  // namespace dw
