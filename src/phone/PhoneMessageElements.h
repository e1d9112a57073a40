#pragma once
// The handlers of the elements of one message, each applied to the phone
// state; each answers whether the element shows the phone program alive.
// OnPhoneMessage runs them in a fixed order.
#include "phone/PhoneMessageDocument.h"

namespace dw {

// SMSSent: the answer to a text message sent.
bool HandleSmsSentElement(const PhoneMessageDocument& message);
// IncomingSMS: one message received.
bool HandleIncomingSmsElement(const PhoneMessageDocument& message);
// AllSMS: the phone's received messages, the answer to a refresh.
bool HandleAllSmsElement(const PhoneMessageDocument& message);
// PhoneBookEntry: a book's or a call list's entries.
bool HandlePhoneBookEntries(const PhoneMessageDocument& message);

// The phone list shown on the current screen refilled (FillPhoneList), when
// the current screen shows list; with phoneBookOnly, only when it also shows
// the phone-book list.
void RefillShownPhoneList(int16_t list, bool phoneBookOnly);

}  // namespace dw
