#pragma once
// The phone list words: which list the phone screens show, and the moves
// between the contact, call and message screens.
#include "command/WordTable.h"

namespace dw {

// "showinternallist" ... "showarchivedsms" show lists 0 to 10;
// "contactsnext" and "contactsprev" cycle the screen's group; "contacts",
// "calls", "details" and "sms" open the contact, call and message screens.
void RegisterPhoneListWords(WordTable& words);

}  // namespace dw
