#pragma once
// The login manager's notices. PrepareForShutdown(true) (the machine is
// going down, or the session ends) runs the shutdown with close reason 2.
// PrepareForSleep(true) is the main window's suspend notice and
// PrepareForSleep(false) its automatic-resume notice. Delay inhibitors give
// the program time first: one for "shutdown", let go when the process ends,
// and one for "sleep", let go once the program is ready to sleep and taken
// again after waking.
namespace dw {

// Listens on the system bus through the platform's event loop. Without a
// bus, or when the login manager cannot be heard, one log line and the
// program runs on without the notices.
void InstallPowerNotices();

}  // namespace dw
