#pragma once
// What the user, the call screens and the shutdown do to the running link:
// closing it (the lists written, the phone program asked to quit and
// ended), starting it again, dropping the phone's connection, the headset
// profile, and the keypad during a call.
#include <cstddef>
#include <string>

namespace dw {

// Closes the link: sends awaiting an answer end, every loaded list is
// written, CALLTMP.pst (the mixer state saved for a call) is deleted, the
// headset profile is dropped ("connecthsp"), the phone program is told to
// hang up ("motophone") and to quit, the socket gets a second to write what
// it holds, is closed, and the phone program is ended if it still runs (only
// the copy the link started or the very file "phocopath" names). The link is
// then off (state -1) with the phone's status cleared; HSPConnected stays,
// and a tone playing goes on. Each step goes on when one before failed.
void ClosePhoneLink();

// Starts the link afresh when it is off; in any other state nothing.
void ResumePhoneLink();

// While the phone is connected: tells the phone program to drop it and
// clears the phone's status as when it is lost. The link stays running.
void ForcePhoneDisconnect();

// The headset profile to "btdevicename": connected only while it is not,
// dropped only while it is. HSPConnected follows the phone program's
// reports, not these calls.
void ConnectHeadsetProfile();
void DisconnectHeadsetProfile();

// A keypad key ("0" to "9", "*", "#") to the phone during a call: handed
// on, it joins CallTones; either way one log line says so, the key masked
// as a dialled number is.
void SendPhoneKey(const std::string& key);

// The call screen shows this many of the last tones sent.
inline constexpr size_t kMaxCallTones = 32;

// Installs the link's services where the rest of the program calls them:
// the close at shutdown, the keypad on the call screen.
void InstallPhoneLink();

}  // namespace dw
