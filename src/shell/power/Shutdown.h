#pragma once
// The one way the program ends: "ONEXIT", speech allowed to finish, the
// sources, devices and screens closed, the display, sound and desktop put
// back, then the exit mode: 2 reboots the machine, 3 powers it off, -1 runs
// the start-up again in this process, anything else ends the process.
// Every stage is logged "Shutdown: (1)" to "Shutdown: (7)".
#include <cstdint>
#include <string>

namespace dw {

// closeReason 2: the session or the machine is ending (SIGTERM, SIGHUP,
// the login manager's PrepareForShutdown); 0 from commands, Ctrl+C and the
// start-up. While another program's text runs it only marks "BYE" (keeping
// a reason 2 for the deferred shutdown) and returns; once it has started, a
// further call returns at once. It returns only for the restart.
void Shutdown(int16_t closeReason);

// A close was asked for while another program's text runs: the shutdown
// waits for that text to end, so a wait inside it (a download) ends early.
bool CloseRequested();

// The exit mode as a number by the leading-number rule: "2", "3", "-1";
// "abc" and "" are 0.
int32_t ExitModeNumber(const std::string& exitmode);

// Makes Shutdown the shell's shutdown (the dispatcher's hook).
void InstallShutdown();

}  // namespace dw
