#pragma once
// The link to the phone program: a machine stepped by the main window's
// phone timer that finds or starts the phone program, connects to it on
// 127.0.0.1 and keeps the connection, and the handler that turns what
// arrives into whole messages.
//
// States (PhoneLinkState): -1 off, 0 initialise, 1 start the phone program,
// 2 connect, 3 running. The timer ticks every 10 s until the first step;
// the step then sets it: 1000 ms while the program starts and while the
// link runs, 500 ms while connecting, off while the link is off.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace dw {

inline constexpr int32_t kPhoneLinkPort = 17015;

// One step of the link machine: the start-up calls it once, then the timer.
void PhoneLinkTick();

// The first process of our user whose program file is named so, compared
// without regard to case; 0 when none (or name is empty).
int32_t FindProcessByExeName(const std::string& name);

// Whether the phone program runs: the copy the link started, while it runs
// (a script's process runs as its interpreter, so its own name would not
// find it), else a process of ours whose program has PhoneExeName. Stores
// the pid in PhoneProcessId (0 when none).
bool FindPhoneProgram();

// Asks the phone program to end (SIGTERM) when it is the copy the link
// started, or a process of our user running the very file "phocopath"
// names; any other process of the same name is left alone. True when it
// was asked.
bool EndPhoneProgram();

// Clears what the phone reported and ends a call in progress, as when the
// phone has gone: status, operator, device, headset, signal, battery, the
// call (its tone stopped, its screens closed, the mixer and player as
// before it) and the flags. The link's state, its socket and the count of
// silent ticks are not touched.
void ClearPhoneStatus();

// The port the link connects to: DW_PHONE_PORT when it names a port from 1
// to 65535, else 17015.
int32_t PhoneLinkPort();

}  // namespace dw
