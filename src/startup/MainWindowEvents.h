#pragma once
// Minimising and restoring the whole program through the main window's
// state, and the main window's focus: what the taskbar button (on Linux the
// display window's iconify, restore and focus) and the word "minimize" do.
#include <cstdint>

namespace dw {

// MainWindow.WindowState (the heartbeat's MainWindowState) = state (0 normal,
// 1 minimized): a change iconifies or restores the display's window and
// runs the resize handler; the state it already has changes nothing.
void SetMainWindowState(int16_t state);

// The resize handler: minimized hides the program, normal brings it back;
// then the main window goes off the desktop again.
void MainWindowResized();
// The focus handler: the current screen to the front again (the video and
// DVD screens instead only get the pointer back, unless `hidemouse`).
void MainWindowFocused();

// Each stops at its first failing step.
void MinimizeApplication();
void RestoreApplication();

// The display's own iconify, restore and focus events reach the handlers,
// the first two only when they change the state (so the iconify that
// SetMainWindowState asks for does not run the handler a second time).
void WatchDisplayWindowState();

}  // namespace dw
