#pragma once
// The phone link's words of the dispatcher's word stage.
#include "command/WordTable.h"

namespace dw {

// "close_rozed" closes the link, "resume_rozed" starts it again when it is
// off, "phonedisconnect" drops the phone's connection, "hspdisconnect" the
// headset profile, "reload" reloads the list the current screen shows.
// The call words (CallsWords), the list words (PhoneListWords) and the
// text message words (TextMessages) join them.
void RegisterPhoneLinkWords(WordTable& words);

// The phone link's verbs of the ";" stage: the dialling verbs and
// "reply;quoted".
void RegisterPhoneLinkArgsWords(WordTable& verbs);

}  // namespace dw
