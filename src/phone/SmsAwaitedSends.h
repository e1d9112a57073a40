#pragma once
// The text messages handed to the phone program and waiting for its answer.
// The phone answers each send once, in the order sent, without saying which
// message it means; so every send keeps a copy of its outbox record, and an
// answer settles the oldest copy. The message moved to the sent list is the
// outbox record equal to that copy, whatever message the screens show since.
#include <optional>

#include "phone/PhoneState.h"

namespace dw {

// A send handed on: its record (name, number, text) waits for an answer.
void AwaitSmsAnswer(const SmsEntry& sent);

// The oldest send waiting, taken off the queue; none when nothing waits.
std::optional<SmsEntry> TakeOldestAwaitedSms();

// The first outbox record with the send's name, number and text; -1 when
// there is none.
int32_t FindAwaitedInOutbox(const SmsEntry& sent);

// Every send still waiting ends as not sent (SmsSendState 3 when one was
// waiting): the connection it went out on is gone. The link calls this when
// its connection is lost, when it is closed and before each start.
void EndAwaitedSmsSends();

}  // namespace dw
