#pragma once
// The login manager's notices: PrepareForShutdown(true) (the machine is
// going down, or the session ends) runs the shutdown with close reason 2.
// A delay inhibitor for "shutdown" gives the program the time to write its
// state first; it is let go when the process ends.
namespace dw {

// Listens on the system bus through the platform's event loop. Without a
// bus, or when the login manager cannot be heard, one log line and the
// program runs on without the notices.
void InstallPowerNotices();

}  // namespace dw
