#pragma once
// The main window: hidden, titled "Dashwright", of the class every top-level
// window of the system shares. Other programs' texts, power notices and the
// relay window come with it later.
namespace dw {

// The window class of the system's top-level windows.
inline constexpr const char* kMainWindowClass = "DashwrightWindow";
inline constexpr const char* kMainWindowCaption = "Dashwright";

// Loads the main window; loading a loaded one changes nothing.
void LoadfrmCOM();

}  // namespace dw
