#pragma once
// The main window: hidden, titled "Dashwright", of the class every top-level
// window of the system shares. While it is loaded it owns the local bus and
// its hook takes other programs' texts and the power notices; beside it
// lives the relay for the earlier product name.
#include <optional>

namespace dw {

// The window class of the system's top-level windows.
inline constexpr const char* kMainWindowClass = "DashwrightWindow";
inline constexpr const char* kMainWindowCaption = "Dashwright";

// The process entry says whether it holds the instance lock: only the lock
// holder opens the bus. Never said, or unsaid again with nullopt (a library
// use, a test): no bus and no line.
void SetBusOwner(std::optional<bool> holdsInstanceLock);

// Loads the main window; loading a loaded one changes nothing.
void LoadMainWindow();

// A close request (the display's window, a stop signal, another program,
// the login manager): the shutdown with closeReason (2 when the session or
// the machine ends), or, while the shutdown itself unloads the window, only
// the hook and the relay are given back. Without a main window: the
// shutdown.
void CloseMainWindow(int closeReason = 0);

// A request to stop (a stop signal, the login manager's shutdown notice):
// the loop's quit request is set, so that every wait that pumps the loop
// ("wait;", "runw;", the start-up's program waits) ends at once, and the
// main window is closed with closeReason. While another program's text
// runs, the shutdown follows when that text has returned, with the same
// reason.
void StopProgram(int closeReason);

// The shutdown held back while another program's text ran, with the
// reason it was asked with; run by the deferred shutdown's tick, or by the
// process entry once a stop request has ended the loop.
void RunHeldShutdown();

// Puts the main window back above and left of the display.
void PlaceMainWindowOffDesktop();

// The deferred shutdown's tick (RunHeldShutdown once no hook call is in
// progress) and the phone link's tick.
void HeldShutdownTick();
void PhoneTimeOutTick();

}  // namespace dw
