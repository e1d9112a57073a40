#pragma once
// Reloading a phone list: its file is read while the list is not loaded
// (at most once per link start), then the phone program is asked for fresh
// data when it is ready; while it is not, the wish is kept (refresh state 1)
// and the phone's initialisation report asks again. A list whose request is
// out (state 2) asks nothing more until the answer comes or 5 s have passed.
#include <cstdint>
#include <string>

namespace dw {

// By list number: 0 the internal book (never asked of the phone: a missing
// INTERNALPB.XML is filled with a copy of the phone's book once it has
// come), 1 the phone's book, 2 the SIM card's, 3 to 6 the call log
// (ReloadCalls); the message lists and other numbers do nothing. A negative
// number means the list the current screen shows (0 when it shows none).
void ReloadPhoneLists(int16_t list);
// CALLS.XML when not loaded, then the three call lists from the phone.
void ReloadCalls();
// SMS.XML when not loaded, then the message lists from the phone.
void ReloadSms();

// The driver's Reload: the list the current screen shows is reloaded, and
// while the phone program is asked for it the list's title ends in
// "(loading)", for a second at least. A request left unanswered for 5 s
// counts as lost: a Reload then asks again.
void ReloadShownList();
// A list's title as its screen shows it: with the loading mark while a
// Reload of it is under way.
std::string PhoneListTitleOf(int16_t list);
// On the link's tick: the loading mark comes off once the answer has come
// (or counts as lost) and its second has passed, and the title is shown again.
void EndShownLoading();

}  // namespace dw
