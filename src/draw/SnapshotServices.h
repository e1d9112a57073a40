#pragma once
// Puts the real overlay window in the gesture window's place, its still and
// transitions behind the screen commands' CopyCat and HideEx, its reloading
// into the skin switch and its unloading into the shutdown.
namespace dw {

void InstallSnapshotServices();

// Takes a still (or a gesture trail) left up off the screen: the step after
// each screen change calls it.
void HideSnapshot();

// Start-up, when gestures are used: the window made, its tracker running.
void LoadGestureWindow();
// A press on a screen: the tracker, resting while the pointer was up, follows
// the stroke that may start.
void WakeGestureTracker();

// "gestureson": the tracker runs again. "gesturesoff": the tracker stops and
// the overlay goes. Both only when gestures are used.
void GesturesOn();
void GesturesOff();

}  // namespace dw
