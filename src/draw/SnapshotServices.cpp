#include "draw/SnapshotServices.h"

#include "draw/SnapshotOverlay.h"
#include "platform/Form.h"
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
}

void HideSnapshot() {
  if (SnapshotOverlay* overlay = Overlay()) overlay->Hide();
}

}  // namespace dw
