#pragma once
// What the phone program reports: its messages (initialisation, Bluetooth
// devices and headset, calls, signal and battery, text messages, the phone's
// books and call lists, the loss and return of the phone), each applied to
// the phone state, the lists and the call in progress.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "phone/PhoneMessageValues.h"
#include "phone/PhoneState.h"

namespace dw {

// Messages waiting while one is handled; far above what a phone program
// sends in the time one message takes. One more is dropped with a warning.
inline constexpr size_t kPhoneMessageQueueCap = 10'000;

// Handles one message text from the phone program. A message arriving while
// one is handled (the handling pumps the loop) waits in PhoneMessageQueue
// and is handled after it, in arrival order, before the outermost call
// returns. Any element that shows the phone program alive sets PhoneLinkUp
// and restarts the link's watchdog. A text that is not a message (not
// well-formed, a DOCTYPE, too large or too deep) changes nothing and gets
// one warning line a second at most. Never fails towards the caller.
void OnPhoneMessage(const std::string& text);

// The position of the first contact, from 0 up, whose Name equals name
// without regard to (ASCII) case; -1 when there is none.
int32_t FindContactIndexByName(const std::string& name, const std::vector<Contact>& list);

// OnPhoneMessage as the link's handler for what arrives.
void InstallPhoneMessages();

}  // namespace dw
